// Drawing a new pattern file from scratch.
#pragma once

#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"

// New Data: draws the record's patterns from scratch and saves them under
// the setup's new_data_file_name.
void create_new_data_file(ff_setup_rec setup, pattern_display_rec* rec);
