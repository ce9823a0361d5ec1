/*
 * Lets a trained network balance the broom. run_ff_controller checks the file names, fills the
 * globals with the setup, bounds and weights, and hands get_neural_network_force to control_system
 * as a callback. The callback is given only the broom's state, so the rest of what it needs must
 * stay in those globals until control_system returns.
 */
#include "polenet/ffbrmrun.hpp"

#include <cmath>

#include "broom/brmcntr2.hpp"
#include "console/console.hpp"
#include "ffnet/trnprocs.hpp"
#include "polenet/ffbrmprc.hpp"
#include "util/prcs.hpp"

tbrm_setup_rec g_brm_setup;
ff_setup_rec the_setup;
network_rec network;
weights_rec weights;

namespace {

bool names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.in_weights_file_name[0], "\r\nNetwork Weights file name is blank.\r\n") &&
           !refuse(!setup.training_file_name[0], "\r\nTraining file name is blank.\r\n");
}

}  // namespace

float get_neural_network_force(broom_state_rec state)
{
    // Only a run's balancing loop has a network to ask.
    if (!network.allocated || !weights.allocated)
        return 0.0f;
    get_network_input(the_setup, 0.0f, state, g_min_state, network.inputs);
    feedforward(network, weights, the_setup);
    // An output of 0.5 gives d = 0; with a positive theta_factor, higher outputs make d positive
    // and lower ones negative, so its sign picks the push.
    const float d = static_cast<float>((network.outputs[1] - 0.5) * 2.0 * theta_factor);
    const float tolerance = g_brm_setup.zero_theta_tolerance;
    if (std::fabs(d) < tolerance)
        return 0.0f;
    if (d >= tolerance)
        return g_brm_setup.system_force_incr;
    return -g_brm_setup.system_force_incr;
}

void run_ff_controller(ff_setup_rec setup)
{
    the_setup = setup;
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 3);
    con::put_str("Neural Net Broom Balancing Recognition Program");
    con::goto_xy(1, 5);
    if (!names_given(setup))
        return;
    con::goto_xy(1, 5);
    con::printf("Input weights file name: %s.", setup.in_weights_file_name);
    con::goto_xy(1, 7);
    con::printf("Training file name: %s.", setup.training_file_name);
    con::goto_xy(1, 11);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;

    con::clear();
    con::goto_xy(1, 5);
    allocate_network(setup, &network);
    training_set_rec ts{};
    // The weights are read only once the bounds have loaded; a failure of either skips the game
    // but still reaches the frees below.
    if (load_max_min_data(setup, &g_min_state, &g_max_state, &ts) == 1 && read_weights(&weights, setup) == 1)
        control_system("\"Feedforward Network Broom Balancer\"", g_brm_setup, get_neural_network_force);
    free_weights(&weights);
    free_training_pointers(&ts);
    free_network(&network);
    con::restore_text_mode();
}
