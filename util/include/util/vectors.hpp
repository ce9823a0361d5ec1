// One-based vectors of unsigned, float and double: allocation, copying and checked release.
#pragma once
#include <cstdint>

#include "util/one_based.hpp"

// Vectors indexed lo..hi over one block of hi - lo + 2 elements; a vector
// does not know hi, and the free operations need lo to find the block again.
using ui_vector = one_based_vector<uint16_t>;
using f_vector = one_based_vector<float>;
using d_vector = one_based_vector<double>;

// Values are undefined. Running out of memory is fatal.
ui_vector allocate_ui_vector(int16_t lo, int16_t hi);
f_vector allocate_f_vector(int16_t lo, int16_t hi);
d_vector allocate_d_vector(int16_t lo, int16_t hi);

// Copies elements start .. start + n - 1 of source over the same indices of
// destination; the ranges may overlap.
void copy_ui_vector(ui_vector source, ui_vector destination, int16_t start, int16_t n);
void copy_f_vector(f_vector source, f_vector destination, int16_t start, int16_t n);
void copy_d_vector(d_vector source, d_vector destination, int16_t start, int16_t n);

// Releases the block found from the vector and lo only when the heap holds
// it as a live block; otherwise shows the heap's verdict and waits for a key.
void free_ui_vector(ui_vector v, int16_t lo);
void free_f_vector(f_vector v, int16_t lo);
void free_d_vector(d_vector v, int16_t lo);

// Fatal report: back to the text screen, the message, a key, exit code 1.
[[noreturn]] void utvect_error_msg(const char* message);
