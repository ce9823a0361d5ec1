// Making orbitnet's training file from points of a map's orbit and the point after each.
#pragma once

#include "orbitnet/dynamsys.hpp"
#include "setup_records/ff_setup.hpp"

// Create Training File: d.no_of_items items, each a point of the orbit of
// the selected map from (0, 0) and the point after it, into the setup's
// training_file_name. The steps come from dyn_f, so g_dyn_setup must be d.
// An orbit whose values do not fit the file's fixed-width lines is refused
// before the file is touched.
void create_training_file(ff_setup_rec setup, dyn_setup_rec d);
