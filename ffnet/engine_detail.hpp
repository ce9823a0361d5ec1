// Inside the network engine: what its modules share besides their public
// headers: the layer sizes it accepts, rows of its matrices as vectors, and
// the steps of one training item. The vector loops are in kernels.hpp, their
// lanes and the choice of their build in lanes.hpp.
#pragma once

#include "ffnet/ffdispl.hpp"
#include "ffnet/ffeedfw.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/matrix.hpp"
#include "util/vectors.hpp"

namespace ffnet_detail {

// Layer sizes the engine accepts: n + 2 and n_in + n_out stay within the
// 16-bit counts the loops and allocations use.
constexpr int max_nodes = 16383;

constexpr bool node_count_ok(int n) { return n >= 1 && n <= max_nodes; }

inline bool node_counts_ok(const ff_setup_rec& s)
{
    return node_count_ok(s.no_of_inputs) && node_count_ok(s.no_of_hidden) && node_count_ok(s.no_of_outputs);
}

// Row r of a one-based float matrix as a vector over its columns 1..:
// the vector's block starts one element before the row, inside the block.
inline f_vector row_vector(const f_matrix2d& m, int r) { return f_vector(m.row(r) - 1, 1); }

// The public steps of one training item, without a copy of the setup per
// call: the training loop calls them for every item.
void feedforward(const network_rec& net, const weights_rec& w, const ff_setup_rec& setup);
float ff_error(f_vector target, f_vector outputs, const ff_setup_rec& setup);
void backpropagation(const network_rec& net, f_vector target, const weights_rec& w, const weights_rec& prev,
                     const ff_setup_rec& setup);
void display_results(const ff_setup_rec& setup, const training_display_rec& d, f_vector target, f_vector outputs);

}  // namespace ffnet_detail
