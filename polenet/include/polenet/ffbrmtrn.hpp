// Training the look-ahead network on fresh random broom states and pushes.
#pragma once
#include <cstdint>

#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// One fresh sample: a random state and force as inputs, the angle two steps
// on as the target (a fraction of the angle range). ts and item are unused.
void broom_dynamics_input(ff_setup_rec setup, training_set_rec ts, int16_t item, f_vector inputs, f_vector targets);
// The Train Network command: passes of 100 fresh samples until all are
// right or a key is pressed.
void train_look_ahead_network(ff_setup_rec setup);
