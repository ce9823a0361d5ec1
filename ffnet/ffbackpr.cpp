#include "ffnet/ffbackpr.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "ffnet/ffdispl.hpp"
#include "util/prcs.hpp"

namespace {

using ffnet_detail::lanes4d;
using ffnet_detail::lanes4f;
using ffnet_detail::load;
using ffnet_detail::narrow;
using ffnet_detail::store;
using ffnet_detail::widen;

constexpr int checkpoint_passes = 100;
constexpr uint8_t bell = 7;

// Scratch of n elements for one update: on the stack when small, so a
// training step costs no allocation; running out of memory is fatal.
template <typename T>
class work_vector {
public:
    work_vector(int n, const char* failure)
    {
        if (n > inline_size) {
            heap_.reset(new (std::nothrow) T[static_cast<std::size_t>(n)]);
            if (!heap_)
                utvect_error_msg(failure);
            data_ = heap_.get();
        }
    }
    T* data() { return data_; }

private:
    static constexpr int inline_size = 64;
    T inline_[inline_size];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
};

struct step_factors {
    float eta;
    float alpha;
    float one_minus_alpha;
};

// The previous raw terms, row-major like the weights. The public step takes
// them as doubles; a training run keeps them as the floats they are, which
// halves the bytes its updates move and changes nothing else.
template <typename P>
struct previous_terms {
    P* in;   // [n_in + 1][n_hid]
    P* out;  // [n_hid][n_out]
};

// The weight moves by eta times a blend of the new raw term and the raw term
// of its previous update; prev keeps the raw term. With eta 1 the product is
// left out: it would change no bit.
template <bool unit_eta, typename P>
[[gnu::always_inline]] inline void blend(double& weight, P& prev, float g, step_factors f)
{
    const double step = f.one_minus_alpha * g + f.alpha * static_cast<double>(prev);
    weight = unit_eta ? weight + step : weight + f.eta * step;
    prev = g;
}

// The same for four weights, from the factors in lanes.
struct factor_lanes {
    lanes4d eta;
    lanes4d alpha;
    lanes4f one_minus_alpha;
    explicit factor_lanes(step_factors f)
        : eta{f.eta, f.eta, f.eta, f.eta},
          alpha{f.alpha, f.alpha, f.alpha, f.alpha},
          one_minus_alpha{f.one_minus_alpha, f.one_minus_alpha, f.one_minus_alpha, f.one_minus_alpha}
    {
    }
};

[[gnu::always_inline]] inline void load_prev(lanes4d& v, const double* p) { load(v, p); }
[[gnu::always_inline]] inline void load_prev(lanes4d& v, const float* p)
{
    lanes4f f;
    load(f, p);
    widen(v, f);
}
[[gnu::always_inline]] inline void store_prev(double* p, const lanes4f& g)
{
    lanes4d v;
    widen(v, g);
    store(p, v);
}
[[gnu::always_inline]] inline void store_prev(float* p, const lanes4f& g) { store(p, g); }

template <bool unit_eta, typename P>
[[gnu::always_inline]] inline void blend4(double* weight, P* prev, const lanes4f& g, const factor_lanes& f)
{
    lanes4d p;
    load_prev(p, prev);
    lanes4d step;
    widen(step, f.one_minus_alpha * g);
    step = step + f.alpha * p;
    if (!unit_eta)
        step = f.eta * step;
    lanes4d w;
    load(w, weight);
    store(weight, w + step);
    store_prev(prev, g);
}

// g = x_i delta_j h_j (1 - h_j), a float (times 0.1 for a linear output).
template <bool linear>
[[gnu::always_inline]] inline float hidden_term(double xi, double d, double hj, double rest)
{
    float g = static_cast<float>(xi * d * hj * rest);
    if (linear)
        g = static_cast<float>(g * 0.1);
    return g;
}

template <bool linear>
[[gnu::always_inline]] inline lanes4f hidden_term(const lanes4d& xi, const lanes4d& d, const lanes4d& hj,
                                                  const lanes4d& rest)
{
    lanes4f g = narrow(xi * d * hj * rest);
    if (linear) {
        lanes4d wide;
        widen(wide, g);
        g = narrow(wide * 0.1);
    }
    return g;
}

// Hidden nodes j + 1 .. j + 4 q of every input row, the node terms held in
// vector registers. w and p point at the nodes' column of row 1; rows are
// stride apart.
template <int q, bool linear, bool unit_eta, typename P>
struct update_hidden_nodes {
    [[gnu::always_inline]] static void run(const float* x, double* w, P* p, int stride, const double* delta,
                                           const double* h, int rows, step_factors f)
    {
        lanes4d d[q];
        lanes4d hj[q];
        lanes4d rest[q];
        for (int k = 0; k < q; ++k) {
            load(d[k], delta + 4 * k);
            load(hj[k], h + 4 * k);
            rest[k] = 1.0 - hj[k];
        }
        const factor_lanes fl(f);
        // Two rows at a time share the loads of the node terms.
        int i = 0;
        for (; i + 2 <= rows; i += 2, w += 2 * stride, p += 2 * stride) {
            const lanes4d x0 = {x[i], x[i], x[i], x[i]};
            const lanes4d x1 = {x[i + 1], x[i + 1], x[i + 1], x[i + 1]};
            for (int k = 0; k < q; ++k) {
                blend4<unit_eta>(w + 4 * k, p + 4 * k, hidden_term<linear>(x0, d[k], hj[k], rest[k]), fl);
                blend4<unit_eta>(w + stride + 4 * k, p + stride + 4 * k,
                                 hidden_term<linear>(x1, d[k], hj[k], rest[k]), fl);
            }
        }
        if (i < rows) {
            const lanes4d xv = {x[i], x[i], x[i], x[i]};
            for (int k = 0; k < q; ++k)
                blend4<unit_eta>(w + 4 * k, p + 4 * k, hidden_term<linear>(xv, d[k], hj[k], rest[k]), fl);
        }
    }
};

template <bool linear, bool unit_eta, typename P>
void update_hidden_layer(const float* x, double* w, P* p, const double* delta, const double* h, int n_in, int n_hid,
                         step_factors f)
{
    using ffnet_detail::run_loop;
    const int rows = n_in + 1;
    int j = 0;
    // Eight nodes at a time: their terms and the factors stay in registers.
    for (; j + 8 <= n_hid; j += 8)
        run_loop<update_hidden_nodes<2, linear, unit_eta, P>>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f);
    for (; j + 4 <= n_hid; j += 4)
        run_loop<update_hidden_nodes<1, linear, unit_eta, P>>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f);
    if (j == n_hid)
        return;
    for (int i = 0; i < rows; ++i) {
        const double xi = x[i];
        for (int k = j; k < n_hid; ++k)
            blend<unit_eta>(w[i * n_hid + k], p[i * n_hid + k], hidden_term<linear>(xi, delta[k], h[k], 1 - h[k]), f);
    }
}

// g = e_k h_j, a float; then times o_k (1 - o_k) for a logistic output, or
// 0.1 for a linear one.
template <bool linear>
[[gnu::always_inline]] inline float output_term(float e, float slope, double hj)
{
    float g = static_cast<float>(e * hj);
    return linear ? static_cast<float>(g * 0.1) : slope * g;
}

template <bool linear>
[[gnu::always_inline]] inline lanes4f output_term(const lanes4d& e, const lanes4f& slope, const lanes4d& hj)
{
    lanes4f g = narrow(e * hj);
    if (linear) {
        lanes4d wide;
        widen(wide, g);
        return narrow(wide * 0.1);
    }
    return slope * g;
}

// Four outputs of a row at a time; the outputs left over four rows at a
// time, each lane a row.
template <bool linear, bool unit_eta, typename P>
struct update_output_layer {
    [[gnu::always_inline]] static void run(const double* h, double* w, P* p, const float* e, const float* slope,
                                           int n_hid, int n_out, step_factors f)
    {
        const factor_lanes fl(f);
        const int whole = n_out - n_out % 4;
        for (int j = 0; j < n_hid; ++j) {
            const double hj = h[j];
            const lanes4d hv = {hj, hj, hj, hj};
            for (int k = 0; k < whole; k += 4) {
                lanes4f ev;
                load(ev, e + k);
                lanes4d ew;
                widen(ew, ev);
                lanes4f sv;
                load(sv, slope + k);
                blend4<unit_eta>(w + j * n_out + k, p + j * n_out + k, output_term<linear>(ew, sv, hv), fl);
            }
        }
        for (int k = whole; k < n_out; ++k) {
            const lanes4d ek = {e[k], e[k], e[k], e[k]};
            const lanes4f sk = {slope[k], slope[k], slope[k], slope[k]};
            int j = 0;
            for (; j + 4 <= n_hid; j += 4) {
                double* const wk = w + j * n_out + k;
                P* const pk = p + j * n_out + k;
                lanes4d hv;
                load(hv, h + j);
                const lanes4f g = output_term<linear>(ek, sk, hv);
                const lanes4d pv = {static_cast<double>(pk[0]), static_cast<double>(pk[n_out]),
                                    static_cast<double>(pk[2 * n_out]), static_cast<double>(pk[3 * n_out])};
                lanes4d step;
                widen(step, fl.one_minus_alpha * g);
                step = step + fl.alpha * pv;
                if (!unit_eta)
                    step = fl.eta * step;
                const lanes4d wv = {wk[0], wk[n_out], wk[2 * n_out], wk[3 * n_out]};
                const lanes4d moved = wv + step;
                for (int r = 0; r < 4; ++r) {
                    wk[r * n_out] = moved[r];
                    pk[r * n_out] = g[r];
                }
            }
            for (; j < n_hid; ++j)
                blend<unit_eta>(w[j * n_out + k], p[j * n_out + k], output_term<linear>(e[k], slope[k], h[j]), f);
        }
    }
};

// delta_j: the sum over k of g_jk = e_k W2[j][k] as a float, times o_k (1 - o_k)
// for a logistic output, accumulated in a float in increasing k. Four nodes
// at a time, each lane a node; w2 holds the rows of all nodes, n_out apart.
template <bool sigmoid_out>
struct hidden_deltas {
    [[gnu::always_inline]] static void run(const double* w2, const float* e, const float* slope, int n_hid, int n_out,
                                           double* delta)
    {
        int j = 0;
        for (; j + 4 <= n_hid; j += 4) {
            const double* const r = w2 + j * n_out;
            lanes4f sum = {};
            for (int k = 0; k < n_out; ++k) {
                const lanes4d wk = {r[k], r[n_out + k], r[2 * n_out + k], r[3 * n_out + k]};
                const double ek = e[k];
                lanes4f g = narrow(lanes4d{ek, ek, ek, ek} * wk);
                if (sigmoid_out)
                    g = g * lanes4f{slope[k], slope[k], slope[k], slope[k]};
                sum = sum + g;
            }
            lanes4d d;
            widen(d, sum);
            store(delta + j, d);
        }
        for (; j < n_hid; ++j) {
            const double* const r = w2 + j * n_out;
            float sum = 0.0f;
            for (int k = 0; k < n_out; ++k) {
                float g = static_cast<float>(e[k] * r[k]);
                if (sigmoid_out)
                    g = g * slope[k];
                sum += g;
            }
            delta[j] = sum;
        }
    }
};

template <bool linear, bool unit_eta, typename P>
void update_layers(const network_rec& net, const weights_rec& w, previous_terms<P> prev, const double* delta,
                   const float* e, const float* slope, const ff_setup_rec& setup, step_factors f)
{
    const int n_hid = setup.no_of_hidden;
    update_hidden_layer<linear, unit_eta>(&net.inputs[1], w.in_weights.row(1), prev.in, delta, &net.hidden[1],
                                          setup.no_of_inputs, n_hid, f);
    ffnet_detail::run_loop<update_output_layer<linear, unit_eta, P>>(&net.hidden[1], w.out_weights.row(1), prev.out,
                                                                     e, slope, n_hid, setup.no_of_outputs, f);
}

// One update of w and prev for the item whose pass left its activations in
// net. The rows of each matrix are contiguous (see allocate_2d_double).
template <typename P>
void backpropagate(const network_rec& net, f_vector target, const weights_rec& w, previous_terms<P> prev,
                   const ff_setup_rec& setup)
{
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    const bool sigmoid_out = setup.sigmoid_output != 0;
    work_vector<float> e_work(2 * n_out, "f_vector allocation failed.");
    work_vector<double> delta_work(n_hid, "d_vector allocation failed.");
    float* const e = e_work.data();
    float* const slope = e + n_out;  // o (1 - o), the logistic output's derivative
    double* const delta = delta_work.data();

    for (int k = 0; k < n_out; ++k) {
        const float o = net.outputs[k + 1];
        e[k] = target[k + 1] - o;
        slope[k] = o * (1 - o);
    }
    // From the output weights before any of them changes.
    if (sigmoid_out)
        ffnet_detail::run_loop<hidden_deltas<true>>(w.out_weights.row(1), e, slope, n_hid, n_out, delta);
    else
        ffnet_detail::run_loop<hidden_deltas<false>>(w.out_weights.row(1), e, slope, n_hid, n_out, delta);

    const step_factors f{setup.learning_rate, setup.alpha, 1 - setup.alpha};
    const bool unit_eta = setup.learning_rate == 1.0f;
    if (sigmoid_out) {
        if (unit_eta)
            update_layers<false, true>(net, w, prev, delta, e, slope, setup, f);
        else
            update_layers<false, false>(net, w, prev, delta, e, slope, setup, f);
    } else {
        if (unit_eta)
            update_layers<true, true>(net, w, prev, delta, e, slope, setup, f);
        else
            update_layers<true, false>(net, w, prev, delta, e, slope, setup, f);
    }
}

// A training run's previous terms, all 0 at the start.
class float_terms {
public:
    explicit float_terms(const ff_setup_rec& s)
        : in_size_(static_cast<std::size_t>(s.no_of_inputs + 1) * static_cast<std::size_t>(s.no_of_hidden)),
          out_size_(static_cast<std::size_t>(s.no_of_hidden) * static_cast<std::size_t>(s.no_of_outputs)),
          block_(new (std::nothrow) float[in_size_ + out_size_]())
    {
        if (!block_)
            utvect_error_msg("f_vector allocation failed.");
    }
    previous_terms<float> terms() const { return {block_.get(), block_.get() + in_size_}; }

private:
    std::size_t in_size_;
    std::size_t out_size_;
    std::unique_ptr<float[]> block_;
};

// One pass over the items in the order of this pass.
void train_pass(const ff_setup_rec& setup, const weights_rec& w, previous_terms<float> prev,
                const training_set_rec& ts, data_input_fn fn, const network_rec& net, f_vector target,
                const int16_t* order, training_display_rec* d)
{
    for (int s = 1; s <= d->no_of_items; ++s) {
        const auto item = static_cast<int16_t>(setup.shuffle ? order[s - 1] + 1 : s);
        fn(setup, ts, item, net.inputs, target);
        ffnet_detail::feedforward(net, w, setup);
        const float e = ffnet_detail::ff_error(target, net.outputs, setup);
        if (e > setup.error_threshold) {
            ++d->wrong;
            backpropagate(net, target, w, prev, setup);
        } else {
            ++d->right;
        }
        ffnet_detail::display_results(setup, *d, target, net.outputs);
    }
}

// The summary after training; false when the weights cannot be saved.
bool show_summary(ff_setup_rec setup, weights_rec w, training_display_rec d)
{
    con::clear();
    con::goto_xy(1, 4);
    con::printf("Total number of iterations used: %ld", static_cast<long>(d.iteration));
    con::goto_xy(1, 6);
    con::printf("High water mark: %3d out of %3d.", d.high_water_mark, d.no_of_items);
    con::goto_xy(1, 8);
    if (!write_weights(w, setup.out_weights_file_name, setup))
        return false;
    con::goto_xy(1, 15);
    con::printf("Weights saved to file: %s", setup.out_weights_file_name);
    con::goto_xy(1, 17);
    con::printf("Press key to clear: ");
    con::get_key();
    return true;
}

}  // namespace

void backpropagation(network_rec net, f_vector target, weights_rec w, weights_rec prev, ff_setup_rec setup)
{
    ffnet_detail::backpropagation(net, target, w, prev, setup);
}

void ffnet_detail::backpropagation(const network_rec& net, f_vector target, const weights_rec& w,
                                   const weights_rec& prev, const ff_setup_rec& setup)
{
    if (net.allocated && w.allocated && prev.allocated)
        backpropagate(net, target, w, previous_terms<double>{prev.in_weights.row(1), prev.out_weights.row(1)}, setup);
}

void backpropagation_training(ff_setup_rec setup, weights_rec w, training_set_rec ts, data_input_fn fn)
{
    network_rec net{};
    allocate_network(setup, &net);
    // The record of previous terms, made with its screen and its failures;
    // the passes keep the terms in floats beside it.
    weights_rec prev = initialize_weights(setup, 0);
    f_vector target;
    std::unique_ptr<int16_t[]> order;
    training_display_rec d{};
    d.iteration = setup.starting_iteration;
    d.no_of_items = ts.no_of_items < 0 ? 0 : ts.no_of_items;

    if (net.allocated && prev.allocated && w.allocated) {
        target = allocate_f_vector(1, setup.no_of_outputs);
        const float_terms terms(setup);
        order.reset(new (std::nothrow) int16_t[static_cast<std::size_t>(d.no_of_items) + 1]);
        if (!order)
            utvect_error_msg("Shuffle order allocation failed.");
        setup_screen(setup, d);
        bool saved = true;
        while (d.right < d.no_of_items && !con::key_waiting()) {
            d.right = d.wrong = 0;
            ++d.iteration;
            if (d.iteration % checkpoint_passes == 0 && !write_weights(w, setup.out_weights_file_name, setup)) {
                saved = false;
                break;
            }
            reset_screen(d);
            con::goto_xy(1, 25);
            if (setup.shuffle)
                shuffl(d.no_of_items, order.get());
            train_pass(setup, w, terms.terms(), ts, fn, net, target, order.get(), &d);
            d.high_water_mark = std::max(d.high_water_mark, d.right);
            d.last_right = d.right;
            d.last_wrong = d.wrong;
        }
        if (saved) {
            if (!con::key_waiting()) {
                con::put_char(static_cast<char>(bell));
            } else if (con::get_key() == 0) {
                con::get_key();  // the scan code of an extended key
            }
            show_summary(setup, w, d);
        }
        con::clear();
        free_f_vector(target, 1);
    } else {
        con::clear();
    }
    free_network(&net);
    free_weights(&prev);
}
