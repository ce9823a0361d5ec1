/*
 * Offers bounded line entry and a two-row message with a key wait, both placed through the
 * console's cursor.
 */
#include "prompts.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "util/prcs.hpp"

namespace glyph_prompt {

void read_line(char (&buf)[10])
{
    con::get_line(buf, static_cast<int>(sizeof buf) - 1);
}

void report(const char* message, const char* prompt)
{
    // From row 23 the sum 25 is capped at 24, so the prompt below goes no lower than row 25.
    const int row = std::min(con::where_y() + 2, 24);
    con::goto_xy(1, row);
    con::put_str(message);
    con::goto_xy(1, row + 1);
    con::put_str(prompt);
    wait_key();
}

}  // namespace glyph_prompt
