// Float matrices of two to four indices: allocation, fills, text files and printouts.
#pragma once
#include <cstdint>

#include "util/one_based.hpp"

// Float matrices of two, three and four indices, each index from its own
// lower bound, the values row-major in one block.
using f_matrix2d = one_based_matrix<float, 2>;
using f_matrix3d = one_based_matrix<float, 3>;
using f_matrix4d = one_based_matrix<float, 4>;

// Values are undefined. Running out of memory is fatal.
f_matrix2d matrix2d(int16_t rl, int16_t rh, int16_t cl, int16_t ch);
f_matrix3d matrix3d(int16_t rl, int16_t rh, int16_t cl, int16_t ch, int16_t dl, int16_t dh);
f_matrix4d matrix4d(int16_t al, int16_t ah, int16_t bl, int16_t bh, int16_t cl, int16_t ch, int16_t dl, int16_t dh);

// Release the value block first, then the tables from the innermost level
// outward. The handle holds its blocks; the lower bounds are the ones it was
// made with.
void free_matrix2d(f_matrix2d m, int16_t rl, int16_t cl);
void free_matrix3d(f_matrix3d m, int16_t rl, int16_t cl, int16_t dl);
void free_matrix4d(f_matrix4d m, int16_t al, int16_t bl, int16_t cl, int16_t dl);

// The fills start at index 1 in every dimension. The random fills seed the
// generator with 1 first, so every fill gives the same values, in
// [-range, range).
void rand_init_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, float range);
void rand_init_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, float range);
void rand_init_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd, float range);
void init_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, float value);
void init_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, float value);

// Fatal report: back to the text screen, the message, a key, exit code 1.
[[noreturn]] void utmc_error_msg(const char* message);
// The message on the console between empty lines, then a key.
void utmc_msg(const char* message);

// Text files with the counts on the first line and the values row-major.
// The writers return 1, or 0 when the file cannot be created; the readers
// fill [1..][1..] of a matrix made with the given counts and return 1, or 0
// after a message (values read before a failure stay in the matrix).
int write_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, const char* name);
int write_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, const char* name);
int write_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd, const char* name);
int read_2d_matrix(f_matrix2d m, const char* name, int16_t rows, int16_t cols);
int read_3d_matrix(f_matrix3d m, const char* name, int16_t rows, int16_t cols, int16_t depth);
int read_4d_matrix(f_matrix4d m, const char* name, int16_t na, int16_t nb, int16_t nc, int16_t nd);

// Listings on the printer stream.
void print_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols);
void print_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth);
void print_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd);
