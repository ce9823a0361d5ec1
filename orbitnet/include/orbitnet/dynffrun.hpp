// Running a trained network in place of the map and plotting the orbit it makes.
#pragma once

#include "ffnet/ffeedfw.hpp"
#include "orbitnet/dynamsys.hpp"
#include "setup_records/ff_setup.hpp"

// The network of a run; empty between runs.
extern network_rec dynamic_net;

// One step of the trained network in place of the map; reads g_tr_rec,
// g_system_weights, dynamic_net and g_ff_setup as a run has filled them.
void neural_network_dyn_sys(float x, float y, float* x_next, float* y_next);
// Run Network: loads the training file's bounds and the input weights and
// plots the orbit the network makes, in the window of d. The network must
// have two inputs and two outputs.
void run_dynamic_network(ff_setup_rec setup, dyn_setup_rec d);
