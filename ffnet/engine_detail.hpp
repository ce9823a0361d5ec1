#pragma once
#include "setupapp/ff_setup.hpp"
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

}  // namespace ffnet_detail
