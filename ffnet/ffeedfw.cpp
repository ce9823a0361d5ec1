#include "ffnet/ffeedfw.hpp"

#include <algorithm>
#include <cmath>

#include "console/console.hpp"
#include "engine_detail.hpp"

namespace {

using ffnet_detail::lanes4d;

constexpr int output_chunk = 64;  // output sums accumulated at a time

// The sums of hidden nodes j + 1 .. j + 4 q over the input-major weights, in
// whole vectors: lane by lane each adds its terms in increasing i, from 0.
// w points at the nodes' column of row 1; rows are stride apart.
template <int q>
struct hidden_sums {
    [[gnu::always_inline]] static void run(const float* x, const double* w, int stride, int rows, double* out)
    {
        lanes4d acc[q] = {};
        for (int i = 0; i < rows; ++i, w += stride) {
            const double xi = x[i];
            const lanes4d xv = {xi, xi, xi, xi};
            for (int k = 0; k < q; ++k) {
                lanes4d r;
                ffnet_detail::load(r, w + 4 * k);
                acc[k] += xv * r;
            }
        }
        for (int k = 0; k < q; ++k)
            ffnet_detail::store(out + 4 * k, acc[k]);
    }
};

// The same for outputs k + 1 .. k + 4 q over the hidden-major output weights:
// lane by lane each adds its terms in increasing j, from 0.
template <int q>
struct output_sums {
    [[gnu::always_inline]] static void run(const double* h, const double* w, int stride, int rows, double* out)
    {
        lanes4d acc[q] = {};
        for (int j = 0; j < rows; ++j, w += stride) {
            const double hj = h[j];
            const lanes4d hv = {hj, hj, hj, hj};
            for (int k = 0; k < q; ++k) {
                lanes4d r;
                ffnet_detail::load(r, w + 4 * k);
                acc[k] += r * hv;
            }
        }
        for (int k = 0; k < q; ++k)
            ffnet_detail::store(out + 4 * k, acc[k]);
    }
};

}  // namespace

bool ffnet_detail::avx2_loops = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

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
    const double* const w1 = w.in_weights.row(1);  // rows contiguous, see allocate_2d_double
    const int rows = n_in + 1;
    int node = 0;
    for (; node + 16 <= n_hid; node += 16)
        ffnet_detail::run_loop<hidden_sums<4>>(x, w1 + node, n_hid, rows, h + node);
    for (; node + 4 <= n_hid; node += 4)
        ffnet_detail::run_loop<hidden_sums<1>>(x, w1 + node, n_hid, rows, h + node);
    for (; node < n_hid; ++node) {
        double acc = 0;
        for (int i = 0; i < rows; ++i)
            acc += x[i] * w1[i * n_hid + node];
        h[node] = acc;
    }
    for (int j = 0; j < n_hid; ++j)
        h[j] = sigmoid(h[j]);

    // Likewise the output sums, a chunk of outputs at a time.
    const double* const w2 = w.out_weights.row(1);
    double sum[output_chunk];
    for (int k0 = 0; k0 < n_out; k0 += output_chunk) {
        const int m = std::min(output_chunk, n_out - k0);
        int k = 0;
        for (; k + 4 <= m; k += 4)
            ffnet_detail::run_loop<output_sums<1>>(h, w2 + k0 + k, n_out, n_hid, sum + k);
        for (; k < m; ++k) {
            double acc = 0;
            for (int j = 0; j < n_hid; ++j)
                acc += w2[j * n_out + k0 + k] * h[j];
            sum[k] = acc;
        }
        for (k = 0; k < m; ++k)
            net.outputs[k0 + k + 1] = static_cast<float>(setup.sigmoid_output ? sigmoid(sum[k]) : sum[k]);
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
