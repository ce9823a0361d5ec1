// Whether a network setup fits the patterns: the refusals, with their messages.
#pragma once
#include "glyphnet/pattern_display.hpp"
#include "setup_records/ff_setup.hpp"

// Each check shows its message at the cursor and waits for a key when the
// setup does not fit, and returns whether it fits.
namespace pattern_fit {

// The network's inputs come from the cells of one block.
bool inputs_fit(const ff_setup_rec& setup);
// Inputs come from the cells in order: a pattern with more cells than
// inputs would lose its last ones.
bool cells_fit(const ff_setup_rec& setup, const pattern_display_rec* rec);
// Pattern k sets output k + 1, so every pattern needs an output.
bool outputs_fit(const ff_setup_rec& setup, const pattern_display_rec* rec);

}  // namespace pattern_fit
