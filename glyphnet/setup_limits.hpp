// The check that a setup's network inputs fit the cells of one pattern.
#pragma once
#include "setup_records/ff_setup.hpp"

namespace glyph_limits {

// The network's inputs come from the cells of one block: refuses, with a
// message at the cursor and a key, a setup with more inputs than cells.
bool inputs_fit(const ff_setup_rec& setup);

}  // namespace glyph_limits
