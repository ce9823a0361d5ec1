/*
 * Reads short typed lines and shows messages that end in a key press.
 */
#include "prompts.hpp"

#include <algorithm>
#include <cstring>

#include "console/console.hpp"
#include "util/prcs.hpp"

namespace glyph_prompt {

void read_line(char (&buf)[10])
{
    con::get_line(buf, static_cast<int>(sizeof buf) - 1);
}

void report(const char* message, const char* prompt)
{
    const int lines = 1 + static_cast<int>(std::count(message, message + std::strlen(message), '\n'));
    // The last row stays free for the prompt: with 25 rows a two-line message starts at row 23 at
    // the latest, its prompt on row 25.
    int row = std::min(con::where_y() + 2, con::screen_rows - lines);
    con::goto_xy(1, row);
    for (const char* p = message; *p; ++p) {
        if (*p == '\n')
            con::goto_xy(1, ++row);
        else
            con::put_char(*p);
    }
    con::goto_xy(1, row + 1);
    con::put_str(prompt);
    wait_key();
}

}  // namespace glyph_prompt
