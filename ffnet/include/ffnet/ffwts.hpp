// Network weights: allocation, a random start, and reading, writing and printing weights files.
#pragma once
#include <cstdint>

#include "runtime/textfile.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/one_based.hpp"

// [1..rows][1..cols] over one block of (rows + 1) x (cols + 1) doubles.
using d_matrix2d = one_based_matrix2d<double>;

// The weights of one three-layer network. Copies share the matrices.
struct weights_rec {
    int16_t allocated;
    d_matrix2d in_weights;   // [1..n_in+1][1..n_hid]: input i to hidden j, row n_in+1 the bias
    d_matrix2d out_weights;  // [1..n_hid][1..n_out]: hidden j to output k, no bias
};

// Values undefined; running out of memory is fatal.
d_matrix2d allocate_2d_double(int16_t rows, int16_t cols);
void free_2d_double(d_matrix2d m);
void move_2d_double(d_matrix2d source, d_matrix2d destination, int16_t rows, int16_t cols);

// Node counts outside 1..16383 are refused: the record comes back with
// allocated 0.
weights_rec allocate_network_weights(ff_setup_rec setup);
void free_weights(weights_rec* w);
// Random values in [-weight_range, weight_range) when random is non-zero,
// else zeros; shows its progress.
weights_rec initialize_weights(ff_setup_rec setup, int16_t random);

// Reads, shows (from row on) and checks the header line: 1 when it fits.
int16_t check_wts_parameters(ff_setup_rec setup, rt::TextFile& file, int16_t row);
// Loads the setup's input weights file into w (allocating it when empty).
int16_t read_weights(weights_rec* w, ff_setup_rec setup);
int16_t write_weights(weights_rec w, const char* name, ff_setup_rec setup);
// Lists w on the printer stream.
int16_t print_weights(weights_rec w, const char* name, ff_setup_rec setup);
