/*
 * Compares a setup's input count with the cells of a pattern and, when it is larger, explains the
 * refusal and waits for a key.
 */
#include "setup_limits.hpp"

#include "console/console.hpp"
#include "glyphnet/patterns.hpp"
#include "util/prcs.hpp"

namespace glyph_limits {

bool inputs_fit(const ff_setup_rec& setup)
{
    const int16_t inputs = setup.no_of_inputs;
    if (inputs <= pattern_cells)
        return true;
    con::printf("\r\nNo. of Inputs is %d; a pattern has only %d cells.\r\n", inputs, pattern_cells);
    con::put_str("Press key to cancel: ");
    wait_key();
    return false;
}

}  // namespace glyph_limits
