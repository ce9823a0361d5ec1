// The engine's vector loops. Each kernel is one template over the lane
// width: four lanes for the nodes or weights that fill vectors, one for
// those left over, with the same operations in the same order (see "Bits"
// in kernels.hpp). Everything a Loop::run calls is always_inline, so that
// run_avx2 and run_baseline (lanes.hpp) each hold the whole loop.
#include "kernels.hpp"

#include <type_traits>

#include "lanes.hpp"

namespace ffnet_detail {
namespace {

// ---- Feedforward

// The sums of columns 0 .. q W - 1 over the rows, each lane a column: lane
// by lane each adds its terms v[r] w[r][c] in increasing r, from 0. w points
// at the columns of row 0; rows are stride apart.
template <int q, int W, typename V>
[[gnu::always_inline]] inline void sum_columns(const V* v, const double* w, int stride, int rows, double* out)
{
    using D = typename lanes<W>::d;
    D acc[q] = {};
    for (int r = 0; r < rows; ++r, w += stride) {
        D vr;
        splat(vr, v[r]);
        for (int k = 0; k < q; ++k) {
            D wk;
            load(wk, w + W * k);
            acc[k] += vr * wk;
        }
    }
    for (int k = 0; k < q; ++k)
        store(out + W * k, acc[k]);
}

// All cols columns: 4 wide_q at a time, then four, then those left over,
// one lane each.
template <int wide_q, typename V>
struct column_sums {
    [[gnu::always_inline]] static void run(const V* v, const double* w, int rows, int stride, int cols, double* out)
    {
        int c = 0;
        if constexpr (wide_q > 1)
            for (; c + 4 * wide_q <= cols; c += 4 * wide_q)
                sum_columns<wide_q, 4>(v, w + c, stride, rows, out + c);
        for (; c + 4 <= cols; c += 4)
            sum_columns<1, 4>(v, w + c, stride, rows, out + c);
        switch (cols - c) {
        case 3:
            sum_columns<3, 1>(v, w + c, stride, rows, out + c);
            break;
        case 2:
            sum_columns<2, 1>(v, w + c, stride, rows, out + c);
            break;
        case 1:
            sum_columns<1, 1>(v, w + c, stride, rows, out + c);
            break;
        default:
            break;
        }
    }
};

// ---- Hidden deltas

// delta of W nodes, each lane a node; w2 points at the first node's row,
// the rows n_out apart.
template <int W, bool sigmoid_out>
[[gnu::always_inline]] inline void node_deltas(const double* w2, const float* e, const float* slope, int n_out,
                                               double* delta)
{
    using D = typename lanes<W>::d;
    using F = typename lanes<W>::f;
    F sum = {};
    for (int k = 0; k < n_out; ++k) {
        D wk;
        gather(wk, w2 + k, n_out);
        D ek;
        splat(ek, e[k]);
        F g = narrow(ek * wk);
        if constexpr (sigmoid_out) {
            F sk;
            splat(sk, slope[k]);
            g = g * sk;
        }
        sum = sum + g;
    }
    D d;
    widen(d, sum);
    store(delta, d);
}

template <bool sigmoid_out>
struct deltas_loop {
    [[gnu::always_inline]] static void run(const double* w2, const float* e, const float* slope, int n_hid, int n_out,
                                           double* delta)
    {
        int j = 0;
        for (; j + 4 <= n_hid; j += 4)
            node_deltas<4, sigmoid_out>(w2 + j * n_out, e, slope, n_out, delta + j);
        for (; j < n_hid; ++j)
            node_deltas<1, sigmoid_out>(w2 + j * n_out, e, slope, n_out, delta + j);
    }
};

// ---- Weight updates

template <int W>
struct factor_lanes {
    typename lanes<W>::d eta;
    typename lanes<W>::d alpha;
    typename lanes<W>::f one_minus_alpha;
    [[gnu::always_inline]] explicit factor_lanes(step_factors f)
    {
        splat(eta, f.eta);
        splat(alpha, f.alpha);
        splat(one_minus_alpha, f.one_minus_alpha);
    }
};

// The one blend: the weight moves by eta times a blend of the new raw term
// g and the raw term of its previous update. With eta 1 the product is left
// out: it would change no bit.
template <bool unit_eta, int W>
[[gnu::always_inline]] inline void blend(typename lanes<W>::d& weight, const typename lanes<W>::d& prev,
                                         const typename lanes<W>::f& g, const factor_lanes<W>& f)
{
    typename lanes<W>::d step;
    widen(step, f.one_minus_alpha * g);
    step = step + f.alpha * prev;
    if constexpr (!unit_eta)
        step = f.eta * step;
    weight = weight + step;
}

// The previous terms as doubles, from doubles or floats, and back from the
// new raw terms.
template <int W, typename P>
[[gnu::always_inline]] inline void load_prev(typename lanes<W>::d& v, const P* p)
{
    if constexpr (std::is_same_v<P, double>) {
        load(v, p);
    } else {
        typename lanes<W>::f f;
        load(f, p);
        widen(v, f);
    }
}

template <int W, typename P>
[[gnu::always_inline]] inline void store_prev(P* p, const typename lanes<W>::f& g)
{
    if constexpr (std::is_same_v<P, double>) {
        typename lanes<W>::d v;
        widen(v, g);
        store(p, v);
    } else {
        store(p, g);
    }
}

// The blend of W consecutive weights of a row.
template <bool unit_eta, int W, typename P>
[[gnu::always_inline]] inline void blend_row(double* weight, P* prev, const typename lanes<W>::f& g,
                                             const factor_lanes<W>& f)
{
    typename lanes<W>::d p;
    load_prev<W>(p, prev);
    typename lanes<W>::d w;
    load(w, weight);
    blend<unit_eta, W>(w, p, g, f);
    store(weight, w);
    store_prev<W>(prev, g);
}

// The blend of W weights of a column, stride apart.
template <bool unit_eta, int W, typename P>
[[gnu::always_inline]] inline void blend_column(double* weight, P* prev, int stride, const typename lanes<W>::f& g,
                                                const factor_lanes<W>& f)
{
    typename lanes<W>::d p;
    gather(p, prev, stride);
    typename lanes<W>::d w;
    gather(w, weight, stride);
    blend<unit_eta, W>(w, p, g, f);
    scatter(weight, stride, w);
    scatter(prev, stride, g);
}

// g = x_i delta_j h_j (1 - h_j), a float (times 0.1 for a linear output).
template <bool linear, typename D>
[[gnu::always_inline]] inline auto hidden_term(const D& xi, const D& d, const D& hj, const D& rest)
{
    auto g = narrow(xi * d * hj * rest);
    if constexpr (linear) {
        D wide;
        widen(wide, g);
        g = narrow(wide * 0.1);
    }
    return g;
}

// g = e_k h_j, a float; then times o_k (1 - o_k) for a logistic output, or
// 0.1 for a linear one.
template <bool linear, typename D, typename F>
[[gnu::always_inline]] inline F output_term(const D& e, const F& slope, const D& hj)
{
    const F g = narrow(e * hj);
    if constexpr (linear) {
        D wide;
        widen(wide, g);
        return narrow(wide * 0.1);
    } else {
        return slope * g;
    }
}

// Hidden nodes 0 .. q W - 1 of every input row, the node terms held in
// registers. w and p point at the nodes' column of row 0; rows are stride
// apart.
template <int q, int W, bool linear, bool unit_eta, typename P>
[[gnu::always_inline]] inline void update_hidden_nodes(const float* x, double* w, P* p, int stride,
                                                       const double* delta, const double* h, int rows,
                                                       const factor_lanes<W>& f)
{
    using D = typename lanes<W>::d;
    D d[q];
    D hj[q];
    D rest[q];
    for (int k = 0; k < q; ++k) {
        load(d[k], delta + W * k);
        load(hj[k], h + W * k);
        rest[k] = 1.0 - hj[k];
    }
    // Two rows at a time share the loads of the node terms.
    int i = 0;
    for (; i + 2 <= rows; i += 2, w += 2 * stride, p += 2 * stride) {
        D x0;
        splat(x0, x[i]);
        D x1;
        splat(x1, x[i + 1]);
        for (int k = 0; k < q; ++k) {
            blend_row<unit_eta, W>(w + W * k, p + W * k, hidden_term<linear>(x0, d[k], hj[k], rest[k]), f);
            blend_row<unit_eta, W>(w + stride + W * k, p + stride + W * k,
                                   hidden_term<linear>(x1, d[k], hj[k], rest[k]), f);
        }
    }
    if (i < rows) {
        D xv;
        splat(xv, x[i]);
        for (int k = 0; k < q; ++k)
            blend_row<unit_eta, W>(w + W * k, p + W * k, hidden_term<linear>(xv, d[k], hj[k], rest[k]), f);
    }
}

// The hidden layer: eight nodes at a time, their terms and the factors in
// registers; then four; then those left over, one lane each.
template <bool linear, bool unit_eta, typename P>
struct update_hidden_layer {
    [[gnu::always_inline]] static void run(const float* x, double* w, P* p, const double* delta, const double* h,
                                           int n_in, int n_hid, step_factors f)
    {
        const int rows = n_in + 1;
        const factor_lanes<4> f4(f);
        int j = 0;
        for (; j + 8 <= n_hid; j += 8)
            update_hidden_nodes<2, 4, linear, unit_eta>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f4);
        for (; j + 4 <= n_hid; j += 4)
            update_hidden_nodes<1, 4, linear, unit_eta>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f4);
        const factor_lanes<1> f1(f);
        switch (n_hid - j) {
        case 3:
            update_hidden_nodes<3, 1, linear, unit_eta>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f1);
            break;
        case 2:
            update_hidden_nodes<2, 1, linear, unit_eta>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f1);
            break;
        case 1:
            update_hidden_nodes<1, 1, linear, unit_eta>(x, w + j, p + j, n_hid, delta + j, h + j, rows, f1);
            break;
        default:
            break;
        }
    }
};

// Rows 0 .. W - 1 of output column k, each lane a row: h points at the
// rows' activations, w and p at the column in row 0.
template <int W, bool linear, bool unit_eta, typename P>
[[gnu::always_inline]] inline void update_output_rows(const double* h, double* w, P* p, float e, float slope,
                                                      int n_out, const factor_lanes<W>& f)
{
    typename lanes<W>::d ek;
    splat(ek, e);
    typename lanes<W>::f sk;
    splat(sk, slope);
    typename lanes<W>::d hv;
    load(hv, h);
    blend_column<unit_eta, W>(w, p, n_out, output_term<linear>(ek, sk, hv), f);
}

// The output layer: four outputs of a row at a time; the outputs left over
// four rows at a time, each lane a row, then the rows left over one at a
// time.
template <bool linear, bool unit_eta, typename P>
struct update_output_layer {
    [[gnu::always_inline]] static void run(const double* h, double* w, P* p, const float* e, const float* slope,
                                           int n_hid, int n_out, step_factors f)
    {
        const factor_lanes<4> f4(f);
        const int whole = n_out - n_out % 4;
        for (int j = 0; j < n_hid; ++j) {
            lanes4d hv;
            splat(hv, h[j]);
            for (int k = 0; k < whole; k += 4) {
                lanes4f ev;
                load(ev, e + k);
                lanes4d ew;
                widen(ew, ev);
                lanes4f sv;
                load(sv, slope + k);
                blend_row<unit_eta, 4>(w + j * n_out + k, p + j * n_out + k, output_term<linear>(ew, sv, hv), f4);
            }
        }
        const factor_lanes<1> f1(f);
        for (int k = whole; k < n_out; ++k) {
            int j = 0;
            for (; j + 4 <= n_hid; j += 4)
                update_output_rows<4, linear, unit_eta>(h + j, w + j * n_out + k, p + j * n_out + k, e[k], slope[k],
                                                        n_out, f4);
            for (; j < n_hid; ++j)
                update_output_rows<1, linear, unit_eta>(h + j, w + j * n_out + k, p + j * n_out + k, e[k], slope[k],
                                                        n_out, f1);
        }
    }
};

template <bool linear, bool unit_eta, typename P>
void update_layers(const weight_update<P>& u)
{
    run_loop<update_hidden_layer<linear, unit_eta, P>>(u.x, u.w1, u.prev.in, u.delta, u.h, u.n_in, u.n_hid, u.f);
    run_loop<update_output_layer<linear, unit_eta, P>>(u.h, u.w2, u.prev.out, u.e, u.slope, u.n_hid, u.n_out, u.f);
}

template <typename P>
void update_both_layers(const weight_update<P>& u)
{
    const bool unit_eta = u.f.eta == 1.0f;
    if (u.linear_output) {
        if (unit_eta)
            update_layers<true, true>(u);
        else
            update_layers<true, false>(u);
    } else {
        if (unit_eta)
            update_layers<false, true>(u);
        else
            update_layers<false, false>(u);
    }
}

}  // namespace

void hidden_sums(const float* x, const double* w, int rows, int n_hid, double* out)
{
    run_loop<column_sums<4, float>>(x, w, rows, n_hid, n_hid, out);
}

void output_sums(const double* h, const double* w, int rows, int stride, int cols, double* out)
{
    run_loop<column_sums<1, double>>(h, w, rows, stride, cols, out);
}

void hidden_deltas(const double* w2, const float* e, const float* slope, int n_hid, int n_out, bool sigmoid_out,
                   double* delta)
{
    if (sigmoid_out)
        run_loop<deltas_loop<true>>(w2, e, slope, n_hid, n_out, delta);
    else
        run_loop<deltas_loop<false>>(w2, e, slope, n_hid, n_out, delta);
}

void update_weights(const weight_update<float>& u) { update_both_layers(u); }
void update_weights(const weight_update<double>& u) { update_both_layers(u); }

}  // namespace ffnet_detail
