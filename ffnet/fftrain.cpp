/*
 * Prepares a training run from files: it checks the file names, asks before new weights replace
 * the output file, then loads and normalizes the items and hands everything to the training
 * function it was given. That function gets standard_data_input as its source of items.
 */
#include "ffnet/fftrain.hpp"

#include "console/console.hpp"
#include "engine_detail.hpp"

namespace {

constexpr int esc = 27;

// Training file, weights and run; everything it allocates is freed on the
// way out, whatever step failed.
void load_and_train(ff_setup_rec setup, training_fn train)
{
    // Zeroed so that the cleanup below can run even if the first step fails.
    training_set_rec ts{};
    weights_rec w{};
    if (process_training_file(setup.training_file_name, setup.no_of_inputs, setup.no_of_outputs, &ts)) {
        normalize_training_set(setup.no_of_inputs, setup.no_of_outputs, setup.norm_in_range, setup.norm_in_min,
                               setup.norm_out_range, setup.norm_out_min, ts);
        // Allocates and fills with random values even when a weights file is to be used;
        // read_weights then overwrites them in the same blocks.
        w = initialize_weights(setup, 1);
        con::clear();
        con::goto_xy(1, 5);
        if (!setup.in_weights_from_file || read_weights(&w, setup)) {
            con::printf("\r\n");
            train(setup, w, ts, standard_data_input);
        }
    }
    free_training_pointers(&ts);
    free_weights(&w);
    con::restore_text_mode();
}

}  // namespace

void train_network_from_data(ff_setup_rec setup, training_fn train)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 1);
    con::printf("Feedforward Neural Network Training Procedure\r\n\n");
    if (!setup.out_weights_file_name[0]) {
        con::printf("\r\nOutput weights file name is blank.\r\nPress key to cancel: ");
        con::get_key();
        return;
    }
    if (!setup.training_file_name[0]) {
        con::printf("\r\nTraining file name is blank.\r\nPress key to cancel: ");
        con::get_key();
        return;
    }
    if (!setup.in_weights_from_file) {
        con::printf("\r\nInput weights file will not be used.\n");
        con::printf("\r\nFile %s will be created/overwritten with new weights.", setup.out_weights_file_name);
        con::printf("\r\nIf this is not OK, press ESC; press any other key to continue: ");
        if (con::get_key() == esc)
            return;
    }
    load_and_train(setup, train);
}

void standard_data_input(ff_setup_rec setup, training_set_rec ts, int16_t item, f_vector inputs, f_vector targets)
{
    // An item outside 1 to no_of_items leaves both vectors as they were.
    if (!ts.matrices_allocated || item < 1 || item > ts.no_of_items)
        return;
    // Fills the real inputs only; the bias element after them is set by feedforward.
    copy_f_vector(ffnet_detail::row_vector(ts.inputs, item), inputs, 1, setup.no_of_inputs);
    copy_f_vector(ffnet_detail::row_vector(ts.norm_targets, item), targets, 1, setup.no_of_outputs);
}
