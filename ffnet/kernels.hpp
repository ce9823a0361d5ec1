// Inside the network engine: its vector loops (kernels.cpp), on plain
// row-major arrays. Private to ffnet.
//
// Bits
// ----
// A network's results are part of what the engine promises: the same
// setup, weights and items give the same weights file, bit for bit, on any
// x86-64, whichever build of the loops runs, and the same bits as the plain
// transcription of the rules in tests/ffnet (exact_training_test.cpp's
// Reference, the sums in ffeedfw_test.cpp). So these agree bit for bit:
//   - the AVX2 and the baseline build of each kernel below (run_avx2<Loop>
//     and run_baseline<Loop>, lanes.hpp): the processor picks one;
//   - the vector path and the scalar tail of each kernel: which one a node
//     or a weight takes depends only on its place and the layer sizes (the
//     nodes left over a multiple of four), not on the rules. Each kernel is
//     one template over the lane width (lanes<4>, lanes<1>), so both paths
//     are the same operations in the same order;
//   - the strided path of update_weights (the output columns left over a
//     multiple of four, four rows to a vector) and its row-major path: the
//     same blend, the same terms.
// Why they can:
//   - Each vector operation rounds lane by lane as the scalar operation on
//     the same types does (IEEE binary64 and binary32, round to nearest);
//     x86-64 does float and double arithmetic in SSE registers, without
//     excess precision. Conversions (widen, narrow, gather, scatter) round
//     as static_cast does.
//   - No fused multiply-adds: a * b + c rounded once differs from a * b
//     rounded and then added. The AVX2 target leaves FMA out, but
//     -march=haswell and later put it in every build, so every target is
//     built with -ffp-contract=off (set once in the root CMakeLists.txt),
//     and nothing here may use -ffast-math, -fassociative-math or FMA
//     intrinsics.
//   - The order of additions: every sum adds its terms one at a time in
//     the order the rules give (increasing i or j or k, from 0; see each
//     kernel). A kernel spreads only independent results over lanes and
//     blocks (nodes, outputs, weights), never the terms of one sum.
//   - The types of the intermediates: each product is rounded where the
//     rules round it (e.g. (1 - alpha) g in float, then widened); the lane
//     types carry the scalar expression's types. The order of a product's
//     or a sum's two operands is free: IEEE multiplication and addition
//     commute (GCC keeps no NaN payload order either).
#pragma once

namespace ffnet_detail {

// The feedforward sums, out[c] = sum over r < rows of v[r] w[r * stride + c]
// for c < cols, each added in increasing r from 0: one template for both
// layers. hidden_sums: v the inputs and the bias input, w the input-major
// hidden weights; output_sums: v the hidden activations, w the hidden-major
// output weights, from the first output of a chunk.
void hidden_sums(const float* x, const double* w, int rows, int n_hid, double* out);
void output_sums(const double* h, const double* w, int rows, int stride, int cols, double* out);

// delta_j for j < n_hid: the sum over k of g_jk = e_k w2[j][k] as a float,
// times slope_k = o_k (1 - o_k) for a logistic output, accumulated in a
// float in increasing k. w2 is [n_hid][n_out].
void hidden_deltas(const double* w2, const float* e, const float* slope, int n_hid, int n_out, bool sigmoid_out,
                   double* delta);

struct step_factors {
    float eta;
    float alpha;
    float one_minus_alpha;
};

// The raw terms of the previous update, row-major like the weights. The
// public step keeps them as doubles; a training run keeps them as the
// floats they are, which halves the bytes its updates move and changes
// nothing else.
template <typename P>
struct previous_terms {
    P* in;   // [n_in + 1][n_hid]
    P* out;  // [n_hid][n_out]
};

// One update of both layers for an item. Every weight moves by
// eta ((1 - alpha) g + alpha p), (1 - alpha) g in float, where p is the raw
// term of its previous update and g its new one, a float:
//   hidden weight i, j: g = x_i delta_j h_j (1 - h_j);
//   output weight j, k: g = e_k h_j, then times slope_k for a logistic
//   output;
// each times 0.1 for a linear output. prev keeps the new raw terms.
template <typename P>
struct weight_update {
    const float* x;       // the inputs and the bias input: n_in + 1
    const double* h;      // the hidden activations: n_hid
    const double* delta;  // from hidden_deltas, before the weights move
    const float* e;       // target - output: n_out
    const float* slope;   // o (1 - o): n_out
    double* w1;           // [n_in + 1][n_hid]
    double* w2;           // [n_hid][n_out]
    previous_terms<P> prev;
    int n_in;
    int n_hid;
    int n_out;
    bool linear_output;
    step_factors f;
};

void update_weights(const weight_update<float>& u);
void update_weights(const weight_update<double>& u);

}  // namespace ffnet_detail
