#include "ffnet/ffeedfw.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/console.hpp"
#include "engine_detail.hpp"

namespace {

constexpr int hidden_block = 16;  // hidden sums held in registers at a time
constexpr int output_chunk = 64;  // output sums accumulated at a time

// The sums of hidden nodes j0 + 1 .. j0 + n over the input-major weights,
// each still adding its terms in increasing i, from 0.
void hidden_sums(const float* x, const d_matrix2d& w, int rows, int j0, int n, double* out)
{
    double acc[hidden_block] = {};
    for (int i = 1; i <= rows; ++i) {
        const double xi = x[i - 1];
        const double* const row = w.row(i) + j0;
        for (int j = 0; j < n; ++j)
            acc[j] += xi * row[j];
    }
    for (int j = 0; j < n; ++j)
        out[j] = acc[j];
}

// The same for a full block, written in whole vectors: the compiler's own
// vectorization of the loop above keeps most sums scalar. Lane by lane the
// operations are those of the loop above.
FFNET_VECTOR_CLONES void hidden_sums_block(const float* x, const d_matrix2d& w, int rows, int j0, double* out)
{
    using lanes = double __attribute__((vector_size(32)));
    constexpr int width = sizeof(lanes) / sizeof(double);
    constexpr int count = hidden_block / width;
    lanes acc[count] = {};
    for (int i = 1; i <= rows; ++i) {
        const double xi = x[i - 1];
        const double* const row = w.row(i) + j0;
        for (int q = 0; q < count; ++q) {
            lanes r;
            std::memcpy(&r, row + q * width, sizeof r);
            acc[q] += xi * r;
        }
    }
    std::memcpy(out, acc, sizeof acc);
}

}  // namespace

void allocate_network(ff_setup_rec setup, network_rec* net)
{
    net->allocated = 0;
    if (!ffnet_detail::node_counts_ok(setup))
        return;
    net->inputs = allocate_f_vector(1, static_cast<int16_t>(setup.no_of_inputs + 1));
    net->outputs = allocate_f_vector(1, setup.no_of_outputs);
    net->hidden = allocate_d_vector(1, setup.no_of_hidden);
    net->allocated = 1;
}

void free_network(network_rec* net)
{
    if (net->allocated) {
        free_f_vector(net->inputs, 1);
        free_f_vector(net->outputs, 1);
        free_d_vector(net->hidden, 1);
    }
    net->allocated = 0;
}

double sigmoid(double x)
{
    if (x > 50.0)
        return 1.0;
    if (x < -50.0)
        return 0.0;
    return 1.0 / (1.0 + std::exp(-x));
}

void feedforward(network_rec net, weights_rec w, ff_setup_rec setup) { ffnet_detail::feedforward(net, w, setup); }

float ff_error(f_vector target, f_vector outputs, ff_setup_rec setup)
{
    return ffnet_detail::ff_error(target, outputs, setup);
}

void ffnet_detail::feedforward(const network_rec& net, const weights_rec& w, const ff_setup_rec& setup)
{
    if (!net.allocated) {
        con::printf("\r\nFeedforward: Network not allocated.");
        con::get_key();
        return;
    }
    if (!w.allocated) {
        con::printf("\r\nFeedforward: Weights not allocated.");
        con::get_key();
        return;
    }
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    net.inputs[n_in + 1] = 1.0f;

    double* const h = &net.hidden[1];
    const float* const x = &net.inputs[1];
    for (int j0 = 0; j0 < n_hid; j0 += hidden_block) {
        if (n_hid - j0 >= hidden_block)
            hidden_sums_block(x, w.in_weights, n_in + 1, j0, h + j0);
        else
            hidden_sums(x, w.in_weights, n_in + 1, j0, n_hid - j0, h + j0);
    }
    for (int j = 0; j < n_hid; ++j)
        h[j] = sigmoid(h[j]);

    // Likewise the output sums, in increasing j, a chunk of outputs at a time.
    double sum[output_chunk];
    for (int k0 = 1; k0 <= n_out; k0 += output_chunk) {
        const int m = std::min(output_chunk, n_out - k0 + 1);
        std::fill(sum, sum + m, 0.0);
        for (int j = 1; j <= n_hid; ++j) {
            const double hj = h[j - 1];
            const double* const row = w.out_weights.row(j) + (k0 - 1);
            for (int k = 0; k < m; ++k)
                sum[k] += row[k] * hj;
        }
        for (int k = 0; k < m; ++k)
            net.outputs[k0 + k] = static_cast<float>(setup.sigmoid_output ? sigmoid(sum[k]) : sum[k]);
    }
}

float ffnet_detail::ff_error(f_vector target, f_vector outputs, const ff_setup_rec& setup)
{
    float sum = 0.0f;
    for (int k = 1; k <= setup.no_of_outputs; ++k) {
        const float d = target[k] - outputs[k];
        sum += d * d;
    }
    return 0.5f * sum;
}
