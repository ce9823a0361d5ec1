// The network setup record shared by the network programs, also their setup file's bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "setup_records/file_slots.hpp"
#include "util/types.hpp"

// The network setup record; its bytes are the "*.SET" file of the network
// programs (566 bytes, little-endian, no padding).
#pragma pack(push, 1)
struct ff_setup_rec {
    float error_threshold;
    int16_t starting_iteration;
    boolean shuffle;
    int16_t no_of_inputs;
    int16_t no_of_hidden;
    int16_t no_of_outputs;
    boolean in_weights_from_file;
    char setup_file_name[file_name_size];
    char training_setup_file_name[file_name_size];
    char in_weights_file_name[file_name_size];
    char out_weights_file_name[file_name_size];
    char training_file_name[file_name_size];
    char test_file_name[file_name_size];
    char data_file_name[file_name_size];
    char new_data_file_name[file_name_size];
    boolean sigmoid_output;
    float alpha;
    float learning_rate;
    float norm_in_min;
    float norm_in_range;
    float norm_out_min;
    float norm_out_range;
    float weight_range;
};
#pragma pack(pop)

static_assert(sizeof(ff_setup_rec) == 566);
static_assert(offsetof(ff_setup_rec, error_threshold) == 0);
static_assert(offsetof(ff_setup_rec, starting_iteration) == 4);
static_assert(offsetof(ff_setup_rec, shuffle) == 6);
static_assert(offsetof(ff_setup_rec, no_of_inputs) == 8);
static_assert(offsetof(ff_setup_rec, no_of_hidden) == 10);
static_assert(offsetof(ff_setup_rec, no_of_outputs) == 12);
static_assert(offsetof(ff_setup_rec, in_weights_from_file) == 14);
static_assert(offsetof(ff_setup_rec, setup_file_name) == 16);
static_assert(offsetof(ff_setup_rec, training_setup_file_name) == 81);
static_assert(offsetof(ff_setup_rec, in_weights_file_name) == 146);
static_assert(offsetof(ff_setup_rec, out_weights_file_name) == 211);
static_assert(offsetof(ff_setup_rec, training_file_name) == 276);
static_assert(offsetof(ff_setup_rec, test_file_name) == 341);
static_assert(offsetof(ff_setup_rec, data_file_name) == 406);
static_assert(offsetof(ff_setup_rec, new_data_file_name) == 471);
static_assert(offsetof(ff_setup_rec, sigmoid_output) == 536);
static_assert(offsetof(ff_setup_rec, alpha) == 538);
static_assert(offsetof(ff_setup_rec, learning_rate) == 542);
static_assert(offsetof(ff_setup_rec, norm_in_min) == 546);
static_assert(offsetof(ff_setup_rec, norm_in_range) == 550);
static_assert(offsetof(ff_setup_rec, norm_out_min) == 554);
static_assert(offsetof(ff_setup_rec, norm_out_range) == 558);
static_assert(offsetof(ff_setup_rec, weight_range) == 562);

// The network programs' setup, live for the whole run.
extern ff_setup_rec g_ff_setup;

// Defaults, empty names, and ui_files pointed at the record's eight names.
void initialize_ff_setup(ff_setup_rec* rec);
