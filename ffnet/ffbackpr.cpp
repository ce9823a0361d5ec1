/*
 * Trains a network item by item: each item is loaded, fed forward and measured, and the weights
 * are corrected only when its error exceeds the threshold. A correction reads the activations left
 * in the network record, so it has to follow the feedforward of the same item. One template does
 * the update for both callers: the training loop, which keeps its previous terms in floats, and
 * the single-step function, which takes them as doubles from a weights record. The right and wrong
 * counts of the display record steer the loop as well as the screen.
 */
#include "ffnet/ffbackpr.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "ffnet/ffdispl.hpp"
#include "kernels.hpp"
#include "util/prcs.hpp"

namespace {

using ffnet_detail::previous_terms;

// Tested against the running iteration number, which includes the starting iteration: a run that
// starts at 250 saves first at 300, after 50 passes, just before pass 300 changes the weights.
constexpr int checkpoint_passes = 100;
constexpr uint8_t bell = 7;

// Scratch of n elements for one update: on the stack when small, so a
// training step costs no allocation; running out of memory is fatal.
template <typename T>
class work_vector {
public:
    // The elements start with indeterminate values, so the user fills them before reading. A
    // length of 64 stays inside the object; 65 goes to the heap.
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
    // Points into the object itself while the scratch is small, so a work_vector has to stay where
    // it was constructed.
    T* data_ = inline_;
};

// One update of w and prev for the item whose pass left its activations in
// net. The rows of each matrix are contiguous (see allocate_2d_double).
template <typename P>
void backpropagate(const network_rec& net, f_vector target, const weights_rec& w, previous_terms<P> prev,
                   const ff_setup_rec& setup)
{
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    const bool sigmoid_out = setup.sigmoid_output != 0;
    // One block for two arrays: the errors in the first n_out elements, the slopes in the next
    // n_out. With 32 outputs both still fit the inline elements.
    work_vector<float> e_work(2 * n_out, "f_vector allocation failed.");
    work_vector<double> delta_work(n_hid, "d_vector allocation failed.");
    float* const e = e_work.data();
    float* const slope = e + n_out;  // o (1 - o), the logistic output's derivative
    double* const delta = delta_work.data();

    // The network's vectors count from 1, the scratch from 0. The error is target minus output, so
    // it is positive when the output is too low: target 1 and output 0.8 give an error of 0.2 and
    // a slope of 0.16.
    for (int k = 0; k < n_out; ++k) {
        const float o = net.outputs[k + 1];
        e[k] = target[k + 1] - o;
        slope[k] = o * (1 - o);
    }
    // From the output weights before any of them changes.
    ffnet_detail::hidden_deltas(w.out_weights.row(1), e, slope, n_hid, n_out, sigmoid_out, delta);
    ffnet_detail::update_weights(ffnet_detail::weight_update<P>{
        .x = &net.inputs[1],
        .h = &net.hidden[1],
        .delta = delta,
        .e = e,
        .slope = slope,
        .w1 = w.in_weights.row(1),
        .w2 = w.out_weights.row(1),
        .prev = prev,
        .n_in = setup.no_of_inputs,
        .n_hid = n_hid,
        .n_out = n_out,
        .linear_output = !sigmoid_out,
        .f = {setup.learning_rate, setup.alpha, 1 - setup.alpha},
    });
}

// A training run's previous terms, all 0 at the start.
class float_terms {
public:
    // The extra input row is the bias, whose weights need previous terms too. With 4 inputs, 3
    // hidden nodes and 2 outputs the block has 5 * 3 + 3 * 2 = 21 floats; the empty parentheses
    // after new set them to 0.
    explicit float_terms(const ff_setup_rec& s)
        : in_size_(static_cast<std::size_t>(s.no_of_inputs + 1) * static_cast<std::size_t>(s.no_of_hidden)),
          out_size_(static_cast<std::size_t>(s.no_of_hidden) * static_cast<std::size_t>(s.no_of_outputs)),
          block_(new (std::nothrow) float[in_size_ + out_size_]())
    {
        if (!block_)
            utvect_error_msg("f_vector allocation failed.");
    }
    // Input terms first, output terms behind them. The pointers are borrowed and end with this
    // object.
    previous_terms<float> terms() const { return {block_.get(), block_.get() + in_size_}; }

private:
    // Both sizes are declared before block_ because its initializer reads them, and members are
    // initialised in the order of their declaration.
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
        // The shuffled order holds numbers from 0, while the items count from 1.
        const auto item = static_cast<int16_t>(setup.shuffle ? order[s - 1] + 1 : s);
        fn(setup, ts, item, net.inputs, target);
        ffnet_detail::feedforward(net, w, setup);
        const float e = ffnet_detail::ff_error(target, net.outputs, setup);
        // An error equal to the threshold counts as right and leaves the weights alone.
        if (e > setup.error_threshold) {
            ++d->wrong;
            backpropagate(net, target, w, prev, setup);
        } else {
            ++d->right;
        }
        // The outputs shown are those from before the correction, since the update changes weights
        // and not activations.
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
    // write_weights moves the cursor to its own notice on row 12, so the cursor is placed again
    // before the next message.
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
    // Without all three allocations the call quietly changes nothing. The previous terms are
    // updated in the caller's record, so the same record must be passed again for the next item.
    if (net.allocated && w.allocated && prev.allocated)
        backpropagate(net, target, w, previous_terms<double>{prev.in_weights.row(1), prev.out_weights.row(1)}, setup);
}

// The records arrive by value, but their matrices are handles to shared blocks: training changes
// the caller's weights directly.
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
    // A negative count is taken as 0. The loop then never runs, yet the weights are still saved
    // and the summary shown.
    d.no_of_items = ts.no_of_items < 0 ? 0 : ts.no_of_items;

    if (net.allocated && prev.allocated && w.allocated) {
        target = allocate_f_vector(1, setup.no_of_outputs);
        const float_terms terms(setup);
        order.reset(new (std::nothrow) int16_t[static_cast<std::size_t>(d.no_of_items) + 1]);
        if (!order)
            utvect_error_msg("Shuffle order allocation failed.");
        setup_screen(setup, d);
        bool saved = true;
        // Ends after a pass with every item right, or when a key is waiting. The key is looked for
        // only between passes, so a pass once begun covers all its items.
        while (d.right < d.no_of_items && !con::key_waiting()) {
            d.right = d.wrong = 0;
            ++d.iteration;
            // A failed checkpoint stops the training before the next pass and skips the summary,
            // which would try to write the same file again.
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
            // The bell calls the user when no key is waiting. A key that stopped the training is
            // taken out of the queue here; otherwise the summary's own wait would consume it and
            // the screen would vanish at once.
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
    // Both functions look at the allocated flag first, so they also serve the path where one of
    // the allocations was refused.
    free_network(&net);
    free_weights(&prev);
}
