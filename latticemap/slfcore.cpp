/*
 * Steps a two-component self-organizing lattice: an iteration finds the node nearest to a point,
 * pulls the box of nodes around it toward that point, and shrinks the step and the box on
 * schedule. Settings go through run_settings first, since the division and the remainders here
 * need values of at least 1. The caller owns the weights and the lattice_state, and advances s.t
 * before decay and redraw_due look at it.
 */
#include "latticemap/slfcore.hpp"

#include <algorithm>

#include "latticemap/slfgraph.hpp"

namespace {

constexpr int16_t max_nodes_per_side = 100;  // the setup list's limit

int16_t at_least_one(int16_t v) { return v < 1 ? int16_t{1} : v; }

// By value: the record is packed, so its fields are never bound to references.
int16_t side(int16_t v) { return v < 1 ? int16_t{1} : v > max_nodes_per_side ? max_nodes_per_side : v; }

}  // namespace

self_org_setup_rec run_settings(self_org_setup_rec rec)
{
    rec.lattice_rows = side(rec.lattice_rows);
    rec.lattice_cols = side(rec.lattice_cols);
    rec.graph_frequency = at_least_one(rec.graph_frequency);
    rec.iteration_interval = at_least_one(rec.iteration_interval);
    rec.starting_nbhd_size = at_least_one(rec.starting_nbhd_size);
    return rec;
}

lattice_state start_state(const self_org_setup_rec& rec)
{
    // The scale stays fixed while nb shrinks: a starting radius of 5 gives 0.2, so a node five
    // rows away is weighted exp(-1), about 0.37.
    return {0, rec.starting_stepsize, rec.starting_nbhd_size, 1.0f / rec.starting_nbhd_size};
}

winner_pos find_winner(f_matrix3d w, int16_t rows, int16_t cols, one_based_vector<float> p)
{
    winner_pos win{1, 1};
    bool found = false;
    float best = 0.0f;
    for (int16_t i = 1; i <= rows; ++i) {
        for (int16_t j = 1; j <= cols; ++j) {
            float d = 0.0f;
            for (int k = 1; k <= 2; ++k) {
                const float diff = p[k] - w[i][j][k];
                d += diff * diff;
            }
            // The strict comparison keeps the earliest of equal nodes; found admits the first node
            // whatever its distance.
            if (!found || d < best) {
                found = true;
                best = d;
                win = {i, j};
            }
        }
    }
    return win;
}

void update_box(f_matrix3d w, int16_t rows, int16_t cols, one_based_vector<float> p, winner_pos win,
                const lattice_state& s)
{
    // Clipped to the lattice: a winner in row 2 with radius 5 moves rows 1 to 7 at most.
    const int r0 = std::max(1, win.row - s.nb);
    const int r1 = std::min<int>(rows, win.row + s.nb);
    const int c0 = std::max(1, win.col - s.nb);
    const int c1 = std::min<int>(cols, win.col + s.nb);
    for (int i = r0; i <= r1; ++i) {
        for (int j = c0; j <= c1; ++j) {
            const float a = static_cast<float>(i - win.row) * s.scale;
            const float b = static_cast<float>(j - win.col) * s.scale;
            const float h = static_cast<float>(gaussian(a, b));
            for (int k = 1; k <= 2; ++k) {
                float& v = w[i][j][k];
                v = static_cast<float>(v + static_cast<double>(p[k] - v) * (static_cast<double>(h) * s.step));
            }
        }
    }
}

void decay(lattice_state& s, int16_t iteration_interval)
{
    if (s.t % static_cast<uint32_t>(iteration_interval) != 0)
        return;
    // A step of 0.25 becomes 0.2 at the first decay. The radius stops at 1, so the winner's direct
    // neighbours keep moving.
    s.step = static_cast<float>(s.step * 0.8);
    if (s.nb > 1)
        --s.nb;
}

bool redraw_due(uint32_t t, int16_t graph_frequency)
{
    return t == 1 || t % static_cast<uint32_t>(graph_frequency) == 0;
}
