// The Train Network command: from the training file to trained weights.
#pragma once
#include <cstdint>

#include "ffnet/ffbackpr.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// Trains w in place with the items fn supplies.
using training_fn = void (*)(ff_setup_rec setup, weights_rec w, training_set_rec ts, data_input_fn fn);

// The Train Network command: checks the names, loads and normalises the
// training file, makes the starting weights and runs train on them.
void train_network_from_data(ff_setup_rec setup, training_fn train);
// Hands out row item of the normalised inputs and normalised targets.
void standard_data_input(ff_setup_rec setup, training_set_rec ts, int16_t item, f_vector inputs, f_vector targets);
