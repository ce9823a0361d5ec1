// Training and test files: their head, reading them, normalising items and outputs.
#pragma once
#include <cstdint>
#include <span>

#include "runtime/textfile.hpp"
#include "util/matrix.hpp"
#include "util/vectors.hpp"

// One loaded training or test file. The node counts are not stored: every
// caller passes those of its setup. Copies share the blocks; the owner frees
// them with free_training_pointers.
struct training_set_rec {
    int16_t matrices_allocated;
    int16_t no_of_items;
    f_matrix2d inputs;        // [1..no_of_items][1..n_in], normalised in place
    f_matrix2d targets;       // [1..no_of_items][1..n_out], raw
    f_matrix2d norm_targets;  // [1..no_of_items][1..n_out]
    int16_t vectors_allocated;
    f_vector in_max;   // [1..n_in]
    f_vector in_min;
    f_vector out_max;  // [1..n_out]
    f_vector out_min;
};

// The smallest |max - min| that normalize_data treats as a range.
constexpr float zero_check = 1e-8f;

extern training_set_rec g_tr_rec;

// The bounds a training or test file opens with, inputs then outputs.
struct training_bounds {
    std::span<const float> in_min, out_min, in_max, out_max;
};

// Writes what the reader below takes before the items: the counts line,
// "minimum" and the minima, "maximum" and the maxima, "training data".
// Each value is printed as a double with its format, line end included.
void write_training_header(rt::TextFile& file, int16_t n_in, int16_t n_out, const training_bounds& bounds,
                           const char* in_format, const char* out_format);
// Reads the file into ts: 1, or 0 on a failure or Esc at the final prompt.
// The caller frees ts afterwards in every case.
int16_t process_training_file(const char* name, int16_t n_in, int16_t n_out, training_set_rec* ts);
// Reads the counts line at the file's position and shows it from row on:
// 1 when the counts are the caller's, else 0 after a message and a key.
int16_t check_network_size(int16_t n_in, int16_t n_out, rt::TextFile& file, int16_t row);

// Maps x[1..n] from [min, max] onto [low, low + range], clamping; x and y
// may be the same vector.
void normalize_data(f_vector x, f_vector y, int16_t n, f_vector max, f_vector min, float range, float low);
// Inputs in place, targets into norm_targets. Normalises again if called twice.
void normalize_training_set(int16_t n_in, int16_t n_out, float in_range, float in_low, float out_range, float out_low,
                            training_set_rec ts);
// Maps network outputs y[1..n] back to data values x[1..n], unclamped.
void denormalize_output(f_vector y, f_vector x, int16_t n, float range, float low, training_set_rec ts);
void free_training_pointers(training_set_rec* ts);
