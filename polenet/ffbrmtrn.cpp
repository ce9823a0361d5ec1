/*
 * Trains the look-ahead network on samples made up as it goes. train_look_ahead_network loads the
 * bounds, prepares the weights and passes broom_dynamics_input to backpropagation_training, which
 * gets its samples from that callback. The callback scales by the global bounds and factors, so
 * they must be loaded before training starts.
 */
#include "polenet/ffbrmtrn.hpp"

#include "broom/brmdyn.hpp"
#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "ffnet/ffbackpr.hpp"
#include "ffnet/ffwts.hpp"
#include "polenet/ffbrmprc.hpp"
#include "util/prcs.hpp"

namespace {

constexpr int16_t samples_per_pass = 100;

bool confirmed(const ff_setup_rec& setup)
{
    if (refuse(!setup.out_weights_file_name[0], "\r\nOutput weights file name is blank.\r\n"))
        return false;
    if (setup.in_weights_from_file)
        return true;
    con::put_str("\r\nInput weights file will not be used.\n");
    con::printf("\r\nFile %s will be created/overwritten with new weights.", setup.out_weights_file_name);
    con::put_str("\r\nIf this is not OK, press ESC; press any other key to continue: ");
    return wait_key() != 27;
}

}  // namespace

void broom_dynamics_input(ff_setup_rec setup, training_set_rec, int16_t, f_vector inputs, f_vector targets)
{
    // A draw of 0.75 gives half of force_mag, and a draw below 0.5 reverses the push.
    const float force = force_mag * (2.0f * frand() - 1.0f);
    const broom_state_rec s = get_random_broom_state(g_max_state, g_min_state);
    broom_state_rec e;
    force_effect(force, s, &e);
    get_network_input(setup, force, s, g_min_state, inputs);
    // The lower angle bound maps to 0 and the middle to 0.5; a theta past the bounds is not
    // clamped here.
    targets[1] = (e.theta - g_min_state.theta) * theta_factor;
}

void train_look_ahead_network(ff_setup_rec setup)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 1);
    con::put_str("Look-Ahead Neural Net Backpropagation Training Procedure\r\n\n");
    if (!confirmed(setup))
        return;

    training_set_rec ts{};
    if (!load_max_min_data(setup, &g_min_state, &g_max_state, &ts)) {
        free_training_pointers(&ts);
        con::restore_text_mode();
        return;
    }
    // Must follow the load, which fills ts.
    ts.no_of_items = samples_per_pass;
    weights_rec w = initialize_weights(setup, 1);
    con::clear();
    con::goto_xy(1, 5);
    // Without an input file the initial weights are used as they are.
    if (!setup.in_weights_from_file || read_weights(&w, setup))
        backpropagation_training(setup, w, ts, broom_dynamics_input);
    free_training_pointers(&ts);
    free_weights(&w);
    con::restore_text_mode();
}
