#include "ffnet/ffeedfw.hpp"

#include <algorithm>
#include <cmath>

#include "console/console.hpp"
#include "engine_detail.hpp"

namespace {

constexpr int hidden_block = 16;  // hidden sums held in registers at a time
constexpr int output_chunk = 64;  // output sums accumulated at a time

// The sums of hidden nodes j0 + 1 .. j0 + n over the input-major weights,
// each still adding its terms in increasing i, from 0. A fixed n lets the
// compiler keep the sums in vector registers across the rows.
template <int fixed>
void hidden_sums(const float* x, const d_matrix2d& w, int rows, int j0, int n, double* out)
{
    if (fixed)
        n = fixed;
    double acc[fixed ? fixed : hidden_block] = {};
    for (int i = 1; i <= rows; ++i) {
        const double xi = x[i - 1];
        const double* const row = w.row(i) + j0;
        for (int j = 0; j < n; ++j)
            acc[j] += xi * row[j];
    }
    for (int j = 0; j < n; ++j)
        out[j] = acc[j];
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

void feedforward(network_rec net, weights_rec w, ff_setup_rec setup)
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
            hidden_sums<hidden_block>(x, w.in_weights, n_in + 1, j0, hidden_block, h + j0);
        else
            hidden_sums<0>(x, w.in_weights, n_in + 1, j0, n_hid - j0, h + j0);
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

float ff_error(f_vector target, f_vector outputs, ff_setup_rec setup)
{
    float sum = 0.0f;
    for (int k = 1; k <= setup.no_of_outputs; ++k) {
        const float d = target[k] - outputs[k];
        sum += d * d;
    }
    return 0.5f * sum;
}
