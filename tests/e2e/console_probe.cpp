// Small console program for the terminal end-to-end test: shows a coloured
// banner, reports each key and mouse event it decodes until Enter, echoes
// one edited line and ends on the next key.
#include <cstdio>
#include <memory>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"

namespace {

constexpr int first_report_row = 8;
// Rows 8 to 22 hold 15 reports; rows 23 to 25 stay free for the line prompt, its echo and the
// final prompt.
constexpr int last_report_row = 22;

const char* action_name(con::MouseAction a)
{
    switch (a) {
    case con::MouseAction::press: return "press";
    case con::MouseAction::release: return "release";
    case con::MouseAction::move: return "move";
    }
    return "?";
}

}  // namespace

int main()
{
    auto backend = con::make_terminal_backend();
    if (!backend) {
        std::fprintf(stderr, "console_probe: no usable terminal\n");
        return 2;
    }
    // Takes over the backend and lives until main returns, so the screen stays up through the last
    // key.
    con::Session session(std::move(backend));
    con::put_str("probe ready");
    con::text_attr(con::make_attr(con::yellow, con::blue));
    con::goto_xy(11, 6);
    con::put_str("\xc9\xcd Probe \xcd\xbb");
    // Back to the plain colour, or the reports would come out yellow on blue.
    con::text_attr(con::lightgray);

    int row = first_report_row;
    for (;;) {
        con::InputEvent e = con::next_event(-1);
        // Skipped before the screen is touched, so an empty event uses up no report row.
        if (e.kind == con::InputEvent::Kind::none)
            continue;
        con::goto_xy(1, row);
        // Once the rows have wrapped, a short report would otherwise leave the tail of an older,
        // longer one.
        con::clear_to_eol();
        if (e.kind == con::InputEvent::Kind::key)
            con::printf("key %d %d", e.key.ch, e.key.scan);
        else
            con::printf("mouse %s %d %d %d%s", action_name(e.mouse.action), e.mouse.buttons, e.mouse.x, e.mouse.y,
                        e.mouse.double_click ? " double" : "");
        row = row == last_report_row ? first_report_row : row + 1;
        // Tested after printing, so Enter gets its own report before the loop ends.
        if (e.kind == con::InputEvent::Kind::key && e.key.ch == '\r')
            break;
    }

    char line[41];
    con::goto_xy(1, 23);
    con::put_str("line? ");
    con::get_line(line, 40);
    con::goto_xy(1, 24);
    con::printf("line [%s]", line);
    con::goto_xy(1, 25);
    con::put_str("press a key");
    // An extended key arrives as 0 and then a scan code; the second read takes the other half.
    if (con::get_key() == 0)
        con::get_key();
    return 0;
}
