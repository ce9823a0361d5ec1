// Editing an existing pattern file and saving it under the new name.
#pragma once

#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"

// Edit Data File: loads data_file_name, lets the user change it and saves
// the result under new_data_file_name.
void edit_data_file(ff_setup_rec setup, pattern_display_rec* rec);
