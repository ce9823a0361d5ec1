// Making polenet's max-min data file: velocity bounds from a random walk of the broom.
#pragma once

#include "setup_records/ff_setup.hpp"

// The Create Training File command: measures the velocity bounds by a random
// walk of the broom and writes them as the max-min data file.
void create_training_file(ff_setup_rec setup);
