// The forecasting training record: which quarterly series feed the network, and how many points.
#pragma once
#include <cstddef>
#include <cstdint>

#include "setup_records/ff_setup.hpp"

constexpr int max_input_series = 10;
constexpr int max_output_series = 5;

#pragma pack(push, 1)
// One quarterly series: its file and the first year and quarter to take.
struct series_file_rec {
    char file_name[file_name_size];
    int16_t start_year;
    int16_t start_qtr;
};

// Which series feed which network input and output, and how many points go
// into the training and test files. Its bytes are the "*.TRC" file.
struct ffin_training_rec {
    int16_t no_of_training_points;
    int16_t no_of_test_points;  // look-ahead items beyond the training items
    int16_t no_of_input_nodes;
    int16_t no_of_output_nodes;
    series_file_rec input_series[max_input_series];
    series_file_rec output_series[max_output_series];
};
#pragma pack(pop)

static_assert(sizeof(series_file_rec) == 69);
static_assert(offsetof(series_file_rec, file_name) == 0);
static_assert(offsetof(series_file_rec, start_year) == 65);
static_assert(offsetof(series_file_rec, start_qtr) == 67);

static_assert(sizeof(ffin_training_rec) == 1043);
static_assert(offsetof(ffin_training_rec, no_of_training_points) == 0);
static_assert(offsetof(ffin_training_rec, no_of_test_points) == 2);
static_assert(offsetof(ffin_training_rec, no_of_input_nodes) == 4);
static_assert(offsetof(ffin_training_rec, no_of_output_nodes) == 6);
static_assert(offsetof(ffin_training_rec, input_series) == 8);
static_assert(offsetof(ffin_training_rec, output_series) == 698);

// The forecasting training record, live for the whole run.
extern ffin_training_rec g_ffin_tr_setup;

// Defaults: 20 training points, the series counts of setup, blank names,
// inputs from 1962 quarter 1, outputs from 1962 quarter 2. The look-ahead
// count is left as it is.
void initialize_ffin_training_rec(ff_setup_rec setup, ffin_training_rec* rec);
// Puts a NUL in the last byte of every series name, for records read from
// a file that may hold names without one.
void terminate_series_names(ffin_training_rec* rec);
