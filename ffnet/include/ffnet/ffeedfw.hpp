// The forward pass: the network's activations, the logistic function and the output error.
#pragma once
#include <cstdint>

#include "ffnet/ffwts.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// The activations of one pass. Copies share the vectors.
struct network_rec {
    int16_t allocated;
    f_vector inputs;   // [1..n_in+1]; n_in+1 is the bias input, 1.0
    f_vector outputs;  // [1..n_out]
    d_vector hidden;   // [1..n_hid]
};

// Node counts outside 1..16383 are refused: allocated stays 0.
void allocate_network(ff_setup_rec setup, network_rec* net);
void free_network(network_rec* net);

// The logistic function, exactly 0 below -50 and exactly 1 above 50.
double sigmoid(double x);
// Fills hidden and outputs of net from its inputs.
void feedforward(network_rec net, weights_rec w, ff_setup_rec setup);
// Half the sum of squared differences over the outputs, in single precision.
float ff_error(f_vector target, f_vector outputs, ff_setup_rec setup);
