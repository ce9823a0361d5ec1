// Making glyphnet's training file from a pattern file, one item per pattern.
#pragma once

#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"

// Create Training File: one training item per pattern of data_file_name,
// its cells as inputs and a one-of-n target naming its place in the file.
void create_training_file(ff_setup_rec setup, pattern_display_rec* rec);
