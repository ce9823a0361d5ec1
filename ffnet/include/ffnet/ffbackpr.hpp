// Backpropagation: one weight update, and the training loop over a training set.
#pragma once
#include <cstdint>

#include "ffnet/ffeedfw.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// Source of training items: fills inputs[1..n_in] and targets[1..n_out]
// (already in the output range) for the 1-based item.
using data_input_fn = void (*)(ff_setup_rec setup, training_set_rec ts, int16_t item, f_vector inputs, f_vector targets);

// One update of w, and of prev (the raw gradient terms of the last update),
// from the activations the last pass left in net.
void backpropagation(network_rec net, f_vector target, weights_rec w, weights_rec prev, ff_setup_rec setup);
// Trains w in place until a pass has every item right or a key is pressed;
// saves w every 100 passes and at the end. w stays the caller's.
void backpropagation_training(ff_setup_rec setup, weights_rec w, training_set_rec ts, data_input_fn fn);
