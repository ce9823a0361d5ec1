// The lattice's learning rule: winner search, moving the box of nodes, shrinking step and box.
#pragma once
#include <cstdint>

#include "latticemap/slfrec.hpp"
#include "util/matrix.hpp"
#include "util/one_based.hpp"

// The learning rule of the lattice, without screen or keyboard, so that it
// can be stepped and checked on its own.

struct lattice_state {
    uint32_t t;
    float step;
    int16_t nb;   // radius of the box of nodes that move
    float scale;  // of the Gaussian, fixed at 1 / starting radius
};

struct winner_pos {
    int16_t row;
    int16_t col;
};

// The values a run works with: counts and intervals of a foreign record
// brought into the ranges the setup list allows.
self_org_setup_rec run_settings(self_org_setup_rec rec);

lattice_state start_state(const self_org_setup_rec& rec);
// The nearest node; ties go to the first in row-major order.
winner_pos find_winner(f_matrix3d w, int16_t rows, int16_t cols, one_based_vector<float> p);
// Moves the nodes of the box around the winner toward p.
void update_box(f_matrix3d w, int16_t rows, int16_t cols, one_based_vector<float> p, winner_pos win,
                const lattice_state& s);
// After iteration s.t: every interval the step shrinks by 0.8 and the box by one.
void decay(lattice_state& s, int16_t iteration_interval);
bool redraw_due(uint32_t t, int16_t graph_frequency);
