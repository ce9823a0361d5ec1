// Building the forecasting training and test files from quarterly series files.
#pragma once
#include <cstdint>

#include "forecastnet/ffin_training.hpp"
#include "setup_records/ff_setup.hpp"

// Values one series row holds.
constexpr int series_row_size = 128;

// Reads count values of a quarterly series file into row[0..count-1],
// starting at the first line whose year and quarter are each at least the
// given ones: 1, or 0 after a message and a key.
int16_t read_file_data(char* file_name, int16_t start_year, int16_t start_qtr, int16_t count, float* row);
// Reads every active series, training plus look-ahead points each, into
// the rows of the two blocks (series_row_size floats a row): 1, or 0 at the
// first failure.
int16_t read_data(ffin_training_rec rec, float* input_block, float* output_block);
// Writes a training or test file of the first count items: 1, or 0 when
// the file cannot be created.
int16_t write_output_file(char* file_name, ffin_training_rec rec, float* in_max, float* in_min, float* out_max,
                          float* out_min, float* input_block, float* output_block, int16_t count);
// The Create Training File command: the training and the test file from
// the active series.
void create_training_file(ff_setup_rec setup, ffin_training_rec rec);
