/*
 * Runs an item through the network: the inputs and a bias are summed into the hidden nodes,
 * squashed by the sigmoid and summed again into the outputs, from which the error is taken. The
 * network record carries the values between these steps, so it is allocated first, its inputs are
 * filled before feedforward, and the error is asked for afterwards.
 */
#include "ffnet/ffeedfw.hpp"

#include <algorithm>
#include <cmath>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "kernels.hpp"

namespace {

constexpr int output_chunk = 64;  // output sums accumulated at a time

}  // namespace

void allocate_network(ff_setup_rec setup, network_rec* net)
{
    // Cleared first, so refused sizes leave a record that the other functions treat as empty. A
    // record that still owns vectors must be freed before it comes here.
    net->allocated = 0;
    if (!ffnet_detail::node_counts_ok(setup))
        return;
    // The extra element holds the bias input.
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

// The lower cut also keeps exp from overflowing for large negative x. NaN fails both comparisons
// and comes out as NaN.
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

    // The sums in increasing i and j from 0 (kernels.hpp), over the rows of
    // each matrix, contiguous (see allocate_2d_double); the output sums a
    // chunk of outputs at a time.
    double* const h = &net.hidden[1];
    ffnet_detail::hidden_sums(&net.inputs[1], w.in_weights.row(1), n_in + 1, n_hid, h);
    for (int j = 0; j < n_hid; ++j)
        h[j] = sigmoid(h[j]);

    const double* const w2 = w.out_weights.row(1);
    double sum[output_chunk];
    // With 150 outputs the chunks are 64, 64 and 22, so the fixed array serves any accepted size.
    for (int k0 = 0; k0 < n_out; k0 += output_chunk) {
        const int m = std::min(output_chunk, n_out - k0);
        ffnet_detail::output_sums(h, w2 + k0, n_hid, n_out, m, sum);
        for (int k = 0; k < m; ++k)
            net.outputs[k0 + k + 1] = static_cast<float>(setup.sigmoid_output ? sigmoid(sum[k]) : sum[k]);
    }
}

float ffnet_detail::ff_error(f_vector target, f_vector outputs, const ff_setup_rec& setup)
{
    // Half the sum of squares: differences of 0.3 and 0.1 give 0.5 * (0.09 + 0.01) = 0.05.
    float sum = 0.0f;
    for (int k = 1; k <= setup.no_of_outputs; ++k) {
        const float d = target[k] - outputs[k];
        sum += d * d;
    }
    return 0.5f * sum;
}
