// A lattice run: starting weights, learning from the chosen source, the lattice drawn live.
#pragma once
#include <cstdint>

#include "latticemap/slfrec.hpp"
#include "util/matrix.hpp"

// Redraws of the lattice in this program run; its parity picks the pages.
extern int16_t gr_page;

// The whole run: prompt, graphics, learning until a key, back to text.
void self_org_learning(self_org_setup_rec rec);

// Seeds the generator with 1 and fills w[1..rows][1..cols][1..n] with
// values in [-0.1, 0.1), component outermost.
void initialize_weights(f_matrix3d w, int16_t n, int16_t rows, int16_t cols);
double gaussian(float a, float b);
void henon_dynam_sys(float a, float b, float x, float y, float* new_x, float* new_y);
// Draws the lattice on the hidden page, then shows it.
void write_graph_screen(self_org_setup_rec rec, f_matrix3d w, int16_t rows, int16_t cols, int16_t net_color,
                        uint32_t t);
