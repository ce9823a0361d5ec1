/*
 * Compares the input and output counts of a network setup with the cell and pattern counts of the
 * patterns. Each check passes its condition, message format and two numbers to one helper, which
 * returns true when the setup fits.
 */
#include "pattern_fit.hpp"

#include <cstdio>

#include "glyphnet/patterns.hpp"
#include "util/prcs.hpp"

namespace pattern_fit {
namespace {

// The message, with the setup's count and the patterns' one, when it does
// not fit.
bool fits(bool fit, const char* format, int setup_count, int pattern_count)
{
    char message[96];
    if (!fit)
        std::snprintf(message, sizeof message, format, setup_count, pattern_count);
    return !refuse(!fit, message);
}

}  // namespace

bool inputs_fit(const ff_setup_rec& setup)
{
    // Equality passes: 120 inputs are accepted, 121 are refused.
    return fits(setup.no_of_inputs <= pattern_cells, "\r\nNo. of Inputs is %d; a pattern has only %d cells.\r\n",
                setup.no_of_inputs, pattern_cells);
}

bool cells_fit(const ff_setup_rec& setup, const pattern_display_rec* rec)
{
    // Spare inputs are allowed: 12 x 10 patterns need 120 inputs, and 8 x 8 ones pass with 64 or
    // more.
    return fits(rec->pattern_size <= setup.no_of_inputs, "\r\nNo. of Inputs is %d; the patterns have %d cells.\r\n",
                setup.no_of_inputs, rec->pattern_size);
}

bool outputs_fit(const ff_setup_rec& setup, const pattern_display_rec* rec)
{
    return fits(setup.no_of_outputs >= rec->no_of_patterns, "\r\nNo. of Outputs is %d; the file holds %d patterns.\r\n",
                setup.no_of_outputs, rec->no_of_patterns);
}

}  // namespace pattern_fit
