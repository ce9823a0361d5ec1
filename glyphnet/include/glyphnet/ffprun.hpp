// Running a trained network on patterns the user picks, with a bar per output.
#pragma once

#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"

// Run Network: loads the training file (for its input bounds), the weights
// and the patterns, and runs the network on patterns the user picks.
void run_pattern_network(ff_setup_rec setup, pattern_display_rec* rec);
// Shows the run menu and waits for 'e', 'r', 'n' or 'x'.
int get_command();
// Runs the network on the pattern and draws one bar per output.
void pattern_feedforward(ff_setup_rec setup, weights_rec w, training_set_rec ts, pattern_rec pattern);
