// The broom as the network sees it: state bounds, random states and scaled network inputs.
#pragma once
#include <cstdint>

#include "broom/brmdyn.hpp"
#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// Bounds of the network's inputs: position and angle from the model's
// limits, the two velocities from the max-min data file.
extern broom_state_rec g_min_state;
extern broom_state_rec g_max_state;

// Reciprocal ranges of the five inputs, set by load_max_min_data.
extern float x_factor;
extern float x_dot_factor;
extern float theta_factor;
extern float theta_dot_factor;
extern float force_factor;

// Reads the max-min data file named by the setup's training file into ts
// (the caller frees it) and sets the bound states and the factors: 1, or 0
// after a message.
int16_t load_max_min_data(ff_setup_rec setup, broom_state_rec* min_state, broom_state_rec* max_state,
                          training_set_rec* ts);
// A uniformly random state between the bounds: four draws, in field order.
broom_state_rec get_random_broom_state(broom_state_rec max_state, broom_state_rec min_state);
// Scales state and force into the setup's input range, clamped, as inputs
// 1 to 5 of a network input vector of the setup's input count.
void get_network_input(ff_setup_rec setup, float force, broom_state_rec state, broom_state_rec min_state,
                       f_vector inputs);
