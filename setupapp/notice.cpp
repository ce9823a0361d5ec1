/*
 * Paints the notice as a solid yellow-on-blue block, waits for a key and then restores the text
 * mode.
 */
#include "setupapp/notice.hpp"

#include "console/console.hpp"
#include "util/prcs.hpp"

namespace {

constexpr int notice_width = 74;  // columns of the blue block
constexpr int notice_row = 7;

const char* const notice[] = {
    " Learning Machines Workbench",
    "",
    " This is free demonstration software. It is provided as is, without",
    " warranty of any kind, express or implied; you use it at your own risk.",
    "",
    " You may copy it, change it and pass it on under the terms of the",
    " license in its repository (the MIT license in the LICENSE file).",
    "",
    " The authors are not liable for any damage arising from its use.",
};

}  // namespace

void display_startup_message()
{
    con::clear();
    con::text_background(con::blue);
    con::text_color(con::yellow);
    con::goto_xy(1, notice_row);
    bool first = true;
    for (const char* line : notice) {
        // The break goes between lines, so the first one starts exactly at notice_row.
        if (!first)
            con::printf("\r\n");
        // The first width pads and the second cuts, so even an empty line fills all 74 columns.
        con::printf("%-*.*s", notice_width, notice_width, line);
        first = false;
    }
    con::printf("\r\n\nPress key to continue: ");
    wait_key();
    // Restored only after the key, so the colours last while the notice is read.
    con::restore_text_mode();
}
