/*
 * Trains a feed-forward network one item at a time: an item is loaded, run forward and scored, and
 * if its error is above the threshold the weights change at once. A second weight set of the same
 * shape keeps the raw term of each weight's last update and feeds it into the next one. The update
 * reads the inputs, hidden values and outputs that the forward pass left in the network record, so
 * feedforward must come first, on the same item. Passes repeat until one gets every item right, a
 * key is waiting or a periodic save fails.
 */
#include "ffnet/ffbackpr.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "ffnet/ffdispl.hpp"
#include "util/prcs.hpp"

namespace {

// Counted on the iteration number, not on passes of this run: a run started at iteration 250 first
// saves when the count reaches 300.
constexpr int checkpoint_passes = 100;
constexpr uint8_t bell = 7;

// Scratch of n elements for one update: on the stack when small, so a
// training step costs no allocation; running out of memory is fatal.
template <typename T>
class work_vector {
public:
    // The elements start uninitialised, so the caller must write before it reads. Up to 64
    // elements stay in inline_; data_ then points into the object itself, which therefore must not
    // be moved.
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

// The three factors are the same for every weight of one update, so they are worked out once. They
// are floats, and blend does its sum in double only because prev and weight are.
struct step_factors {
    float eta;
    float alpha;
    float one_minus_alpha;
};

// The weight moves by eta times a blend of the new raw term and the raw term
// of its previous update; prev keeps the raw term.
inline void blend(double& weight, double& prev, float g, step_factors f)
{
    // With eta 0.5, alpha 0.9, a new term of 0.2 and a previous one of 0.1, the weight moves by
    // 0.5 * (0.1 * 0.2 + 0.9 * 0.1) = 0.055. prev is read here before the next line replaces it,
    // and since it gets the term and not the whole step, the memory reaches back one update only.
    weight = weight + f.eta * (f.one_minus_alpha * g + f.alpha * prev);
    prev = g;
}

constexpr int hidden_block = 16;  // hidden nodes updated together

// Hidden nodes j0 + 1 .. j0 + n over all input rows. The rows are
// contiguous in j and a fixed n lets the compiler keep the node terms in
// vector registers; the float roundings stay where they are.
template <bool linear, int fixed>
FFNET_VECTOR_CLONES void update_hidden_block(const float* x, weights_rec w, weights_rec prev, const double* delta,
                                             const double* h, int rows, int j0, int n, step_factors f)
{
    // A full block passes its size as the template argument, which makes the loop bounds
    // constants. With fixed 0 the caller's n counts, and it must not exceed hidden_block.
    if (fixed)
        n = fixed;
    constexpr int size = fixed ? fixed : hidden_block;
    double d[size];
    double hj[size];
    double rest[size];
    // Local copies cannot overlap the weights written below, so the compiler need not reload them
    // after each store.
    for (int j = 0; j < n; ++j) {
        d[j] = delta[j0 + j];
        hj[j] = h[j0 + j];
        rest[j] = 1 - h[j0 + j];
    }
    for (int i = 1; i <= rows; ++i) {
        // The last row is the bias: feedforward has set that input to 1.
        const double xi = x[i - 1];
        double* const wr = w.in_weights.row(i) + j0;
        double* const pr = prev.in_weights.row(i) + j0;
        for (int j = 0; j < n; ++j) {
            // The product is formed in double and rounded to float once. Input 1, delta 0.5 and
            // hidden value 0.5 give 0.125, or 0.0125 after the tenth taken for linear outputs.
            float g = static_cast<float>(xi * d[j] * hj[j] * rest[j]);
            if (linear)
                g = static_cast<float>(g * 0.1);
            blend(wr[j], pr[j], g, f);
        }
    }
}

template <bool linear>
void update_hidden_layer(network_rec net, weights_rec w, weights_rec prev, const double* delta, int n_in, int n_hid,
                         step_factors f)
{
    const float* const x = &net.inputs[1];
    const double* const h = &net.hidden[1];
    // With 20 hidden nodes the first call takes nodes 1 to 16 at the fixed size and the second the
    // remaining 4.
    for (int j0 = 0; j0 < n_hid; j0 += hidden_block) {
        if (n_hid - j0 >= hidden_block)
            update_hidden_block<linear, hidden_block>(x, w, prev, delta, h, n_in + 1, j0, hidden_block, f);
        else
            update_hidden_block<linear, 0>(x, w, prev, delta, h, n_in + 1, j0, n_hid - j0, f);
    }
}

template <bool linear>
FFNET_VECTOR_CLONES void update_output_layer(network_rec net, weights_rec w, weights_rec prev, const float* e,
                                             const float* slope, int n_hid, int n_out, step_factors f)
{
    // Both layers take a tenth of the term when the outputs are linear, so the learning rate is in
    // effect ten times smaller there. Logistic outputs use the slope instead.
    for (int j = 1; j <= n_hid; ++j) {
        const double hj = net.hidden[j];
        double* const wr = w.out_weights.row(j);
        double* const pr = prev.out_weights.row(j);
        for (int k = 0; k < n_out; ++k) {
            float g = static_cast<float>(e[k] * hj);
            if (linear)
                g = static_cast<float>(g * 0.1);
            else
                g = slope[k] * g;
            blend(wr[k], pr[k], g, f);
        }
    }
}

// One pass over the items in the order of this pass.
void train_pass(const ff_setup_rec& setup, const weights_rec& w, const weights_rec& prev, const training_set_rec& ts,
                data_input_fn fn, const network_rec& net, f_vector target, const int16_t* order,
                training_display_rec* d)
{
    for (int s = 1; s <= d->no_of_items; ++s) {
        // The shuffled order is zero-based while items count from 1.
        const auto item = static_cast<int16_t>(setup.shuffle ? order[s - 1] + 1 : s);
        fn(setup, ts, item, net.inputs, target);
        ffnet_detail::feedforward(net, w, setup);
        const float e = ffnet_detail::ff_error(target, net.outputs, setup);
        // The error is half the sum of squares: two outputs off by 0.1 each give 0.01. An item at
        // or below the threshold counts as right and leaves both weight sets untouched.
        if (e > setup.error_threshold) {
            ++d->wrong;
            ffnet_detail::backpropagation(net, target, w, prev, setup);
        } else {
            ++d->right;
        }
        // The outputs shown are those from before this item's update.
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

// Changes w and prev in place through the blocks their records point to; nothing happens unless
// the network and both weight sets are allocated.
void ffnet_detail::backpropagation(const network_rec& net, f_vector target, const weights_rec& w,
                                   const weights_rec& prev, const ff_setup_rec& setup)
{
    if (!net.allocated || !w.allocated || !prev.allocated)
        return;
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    const bool sigmoid_out = setup.sigmoid_output != 0;
    // One block serves two arrays, errors first and slopes after them, so up to 32 outputs fit on
    // the stack.
    work_vector<float> e_work(2 * n_out, "f_vector allocation failed.");
    work_vector<double> delta_work(n_hid, "d_vector allocation failed.");
    float* const e = e_work.data();
    float* const slope = e + n_out;  // o (1 - o), the logistic output's derivative
    double* const delta = delta_work.data();

    for (int k = 0; k < n_out; ++k) {
        const float o = net.outputs[k + 1];
        // Target minus output, so the terms are added to the weights: an output that is too low
        // raises the weights from active hidden nodes.
        e[k] = target[k + 1] - o;
        slope[k] = o * (1 - o);
    }
    // From the output weights before any of them changes.
    for (int j = 1; j <= n_hid; ++j) {
        const double* const wr = w.out_weights.row(j);
        float sum = 0.0f;
        for (int k = 0; k < n_out; ++k) {
            float g = static_cast<float>(e[k] * wr[k]);
            if (sigmoid_out)
                g = g * slope[k];
            sum += g;
        }
        // The error passed back to hidden node j. Its own factor h (1 - h) is left to
        // update_hidden_block.
        delta[j - 1] = sum;
    }

    const step_factors f{setup.learning_rate, setup.alpha, 1 - setup.alpha};
    if (sigmoid_out) {
        update_hidden_layer<false>(net, w, prev, delta, n_in, n_hid, f);
        update_output_layer<false>(net, w, prev, e, slope, n_hid, n_out, f);
    } else {
        update_hidden_layer<true>(net, w, prev, delta, n_in, n_hid, f);
        update_output_layer<true>(net, w, prev, e, slope, n_hid, n_out, f);
    }
}

// w is a copy of the record but shares the caller's blocks, so the caller sees the trained weights
// and still has to free them.
void backpropagation_training(ff_setup_rec setup, weights_rec w, training_set_rec ts, data_input_fn fn)
{
    network_rec net{};
    allocate_network(setup, &net);
    // Zeros, so the first update of each weight has no earlier term and moves it by eta * (1 -
    // alpha) * g.
    weights_rec prev = initialize_weights(setup, 0);
    f_vector target;
    std::unique_ptr<int16_t[]> order;
    training_display_rec d{};
    d.iteration = setup.starting_iteration;
    // With no items the loop below does not start, and the untrained weights go straight to the
    // summary and the file.
    d.no_of_items = ts.no_of_items < 0 ? 0 : ts.no_of_items;

    if (net.allocated && prev.allocated && w.allocated) {
        target = allocate_f_vector(1, setup.no_of_outputs);
        order.reset(new (std::nothrow) int16_t[static_cast<std::size_t>(d.no_of_items) + 1]);
        if (!order)
            utvect_error_msg("Shuffle order allocation failed.");
        setup_screen(setup, d);
        bool saved = true;
        // A pass with every item right made no update, so one and the same set of weights got them
        // all right. Keys are looked at between passes only; a pass once begun is finished.
        while (d.right < d.no_of_items && !con::key_waiting()) {
            d.right = d.wrong = 0;
            ++d.iteration;
            // Comes before the pass, so the file written at iteration 300 holds the weights as
            // pass 299 left them. A failed write ends the training and skips the summary.
            if (d.iteration % checkpoint_passes == 0 && !write_weights(w, setup.out_weights_file_name, setup)) {
                saved = false;
                break;
            }
            reset_screen(d);
            con::goto_xy(1, 25);
            if (setup.shuffle)
                shuffl(d.no_of_items, order.get());
            train_pass(setup, w, prev, ts, fn, net, target, order.get(), &d);
            d.high_water_mark = std::max(d.high_water_mark, d.right);
            // Kept for display during the next pass, while right and wrong count up from 0 again.
            d.last_right = d.right;
            d.last_wrong = d.wrong;
        }
        if (saved) {
            // No key means the training ended by itself, which the bell announces. A waiting key
            // is taken here, or it would answer the prompt in show_summary at once.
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
    // Reached on both branches; the allocated flags make these calls do nothing for a record that
    // was never filled.
    free_network(&net);
    free_weights(&prev);
}
