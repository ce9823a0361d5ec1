// Balancing the broom with a trained look-ahead network as the controller.
#pragma once

#include "broom/brmdyn.hpp"
#include "setup_records/brmsetvr.hpp"
#include "ffnet/ffeedfw.hpp"
#include "ffnet/ffwts.hpp"
#include "setup_records/ff_setup.hpp"

// The program's broom setup, edited by Setup Data; never saved.
extern tbrm_setup_rec g_brm_setup;

// The controller's context during a run; network and weights are empty
// between runs.
extern ff_setup_rec the_setup;
extern network_rec network;
extern weights_rec weights;

// The balancing loop's controller: the system force in the direction of
// the angle the network predicts without a push, or 0 inside the dead zone.
float get_neural_network_force(broom_state_rec state);
// The Run Network command: loads the bounds and the weights, then games
// under the network controller.
void run_ff_controller(ff_setup_rec setup);
