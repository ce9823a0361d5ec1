/*
 * Drives the text console through a headless backend and reads the result back from the screen
 * model. Tests that draw or read keys open their own session, so the cursor, colours and key
 * script start afresh. A script of keys and clicks is queued on the session first, then the con
 * functions consume it. Two coordinate systems meet here: goto_xy, where_x and row_text count from
 * 1, while cell, put_cells, put_text and damage count from 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "console/screen.hpp"

namespace {

std::string row(int r) { return con::row_text(r); }

// On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an
// empty string.
std::string trimmed(int r)
{
    std::string s = row(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(Console, WritesAtTheCursorInColour)
{
    con::HeadlessSession s;
    con::text_color(con::yellow);
    con::text_background(con::blue);
    con::goto_xy(10, 5);
    con::printf("Pass %d", 12);
    // Column 10 is index 9 of the row string, and the same place is cell(9, 4) below.
    EXPECT_EQ(row(5).substr(9, 7), "Pass 12");
    con::Cell c = con::cell(9, 4);
    EXPECT_EQ(c.ch, 'P');
    EXPECT_EQ(c.attr, con::make_attr(con::yellow, con::blue));
    // Seven characters from column 10 leave the cursor at column 17.
    EXPECT_EQ(con::where_x(), 17);
    EXPECT_EQ(con::where_y(), 5);
}

TEST(Console, CarriageReturnAndLineFeedAreSeparate)
{
    con::HeadlessSession s;
    con::goto_xy(5, 2);
    // A line feed only moves down: "ab" fills columns 5 and 6, so "cd" starts at column 7, after
    // six blanks. The carriage return is what brings "ef" back to column 1.
    con::put_str("ab\ncd\r\nef");
    EXPECT_EQ(trimmed(2), "    ab");
    EXPECT_EQ(trimmed(3), "      cd");
    EXPECT_EQ(trimmed(4), "ef");
    // The standard output stream starts each line at column 1.
    con::goto_xy(5, 10);
    con::out_printf("x\ny");
    EXPECT_EQ(trimmed(10), "    x");
    EXPECT_EQ(trimmed(11), "y");
}

TEST(Console, WrapsAndScrollsAtTheBottom)
{
    con::HeadlessSession s;
    con::goto_xy(1, 1);
    con::put_str("top");
    // Only columns 79 and 80 are left on the last row, so "yz" has to wrap, and the wrap pushes
    // "top" off the screen.
    con::goto_xy(79, 25);
    con::put_str("wxyz");
    // "wx" filled the last row, the wrap scrolled it up one row.
    EXPECT_EQ(row(24).substr(78, 2), "wx");
    EXPECT_EQ(trimmed(25), "yz");
    EXPECT_EQ(trimmed(1), "");
    con::goto_xy(1, 25);
    // A line feed on the bottom row scrolls once more and takes "wx" from row 24 to row 23.
    con::put_str("\n");
    EXPECT_EQ(trimmed(23).substr(78), "wx");
}

TEST(Console, ClearUsesTheBackgroundAndIgnoresBadPositions)
{
    con::HeadlessSession s;
    con::text_background(con::blue);
    con::clear();
    EXPECT_EQ(con::cell(40, 12).attr, con::make_attr(con::lightgray, con::blue));
    con::goto_xy(3, 3);
    // Each of these three calls has one coordinate just outside 80 x 25. The whole call must be
    // ignored, not clamped, so the cursor stays at 3, 3.
    con::goto_xy(0, 3);
    con::goto_xy(81, 3);
    con::goto_xy(3, 26);
    EXPECT_EQ(con::where_x(), 3);
    EXPECT_EQ(con::where_y(), 3);
    con::set_cursor(con::CursorShape::hidden);
    // Going back to text mode must undo the blue background, the hidden cursor and the cursor
    // position together.
    con::restore_text_mode();
    EXPECT_EQ(con::cell(40, 12).attr, con::lightgray);
    EXPECT_EQ(con::cursor_shape(), con::CursorShape::normal);
    EXPECT_EQ(con::where_x(), 1);
}

// Damage is one span of columns per row, from the first to the last cell whose content really
// changed. Writing a cell with the value it already holds must not widen it.
TEST(Console, CellRunsAreClippedAndMarkOnlyWhatChanged)
{
    con::HeadlessSession s;
    // Damage left from opening the session would hide what the writes below mark.
    con::screen().clear_damage();
    const con::Cell c[4] = {{'a', 1}, {' ', con::lightgray}, {'c', 3}, {'d', 4}};
    con::put_cells(78, 2, c, 4);
    con::put_cells(-1, 3, c, 4);
    // The last argument turns the run downwards: rows 20 to 23 of column 5.
    con::put_cells(5, 20, c, 4, true);
    con::put_cells(7, -2, c, 4, true);
    // Row 25 is one past the last row when counting from 0, so the whole run is dropped.
    con::put_cells(0, 25, c, 4);
    EXPECT_EQ(con::cell(78, 2), c[0]);
    EXPECT_EQ(con::cell(79, 2), c[1]);
    EXPECT_EQ(con::cell(0, 3), c[1]);
    EXPECT_EQ(con::cell(2, 3), c[3]);
    EXPECT_EQ(con::cell(5, 23), c[3]);
    EXPECT_EQ(con::cell(7, 0), c[2]);
    EXPECT_EQ(con::cell(7, 1), c[3]);
    // The blank cells were blank already.
    EXPECT_EQ(con::screen().damage(2).first, 78);
    EXPECT_EQ(con::screen().damage(2).last, 78);
    // The run began at column -1, so its blank fell on column 0 and only columns 1 and 2 changed.
    EXPECT_EQ(con::screen().damage(3).first, 1);
    EXPECT_EQ(con::screen().damage(3).last, 2);
    EXPECT_EQ(con::screen().damage(22).first, 5);
    EXPECT_TRUE(con::screen().damage(21).empty());
    EXPECT_TRUE(con::screen().damage(4).empty());

    con::screen().clear_damage();
    // Two characters are cut off at the left edge here, and two at the right edge in the next
    // call. The third call repeats what is already on the screen.
    con::put_text(-2, 4, "xyab ", con::lightgray);
    con::put_text(76, 4, "abcdef", con::lightgray);
    con::put_text(76, 4, "abcd", con::lightgray);
    EXPECT_EQ(trimmed(5), "ab" + std::string(74, ' ') + "abcd");
    EXPECT_EQ(con::screen().damage(4).first, 0);
    EXPECT_EQ(con::screen().damage(4).last, 79);
    con::screen().clear_damage();
    // Only the third character differs, so the damage is column 76 + 2 = 78 alone.
    con::put_text(76, 4, "abXd", con::lightgray);
    EXPECT_EQ(con::screen().damage(4).first, 78);
    EXPECT_EQ(con::screen().damage(4).last, 78);
    EXPECT_TRUE(con::screen().damage(3).empty());
}

TEST(Console, ExtendedKeysComeAsZeroThenScan)
{
    con::HeadlessSession s;
    // Esc is given with a character code as well as a scan code, so it is read as the single value
    // 27 without a leading zero.
    s->keys("a").ext(con::scan::left).key(27, con::scan::esc);
    EXPECT_TRUE(con::key_waiting());
    EXPECT_EQ(con::get_key(), 'a');
    EXPECT_EQ(con::get_key(), 0);
    // The scan code is still to be fetched, so half an extended key has to count as a waiting key.
    EXPECT_TRUE(con::key_waiting());
    EXPECT_EQ(con::get_key(), 75);
    EXPECT_EQ(con::get_key(), 27);
    EXPECT_FALSE(con::key_waiting());
    // With the script used up a read throws instead of blocking, which keeps a test from hanging.
    EXPECT_THROW(con::get_key(), con::ScriptExhausted);
}

TEST(Console, KeyWaitingSkipsMouseButKeepsTheKey)
{
    con::HeadlessSession s;
    // The look for a key has to pass over the click in front of it without using up the "z" behind
    // it.
    s->click(3, 4).keys("z");
    EXPECT_TRUE(con::key_waiting());
    EXPECT_EQ(con::get_key(), 'z');
}

// Input past the limit is dropped but Enter still ends the line: seven digits with a limit of 4
// give "1234". Backspace on an empty line does nothing.
TEST(Console, LineInputEditsAndLimits)
{
    struct Case { std::string keys; int max; std::string line; std::string echo; };
    const Case cases[] = {
        {"12a\r", 6, "12a", "12a"},
        {"\r", 6, "", ""},
        {"abc\b\bx\r", 6, "ax", "ax"},
        {"\b\bq\r", 6, "q", "q"},
        {"1234567\r", 4, "1234", "1234"},
        {"\x1b", 6, "\x1b", ""},         // Esc first: the line is character 27
        {"ab\x1b" "c\r", 6, "abc", "abc"},  // Esc later is ignored
    };
    for (const auto& c : cases) {
        con::HeadlessSession s;
        s->keys(c.keys);
        con::goto_xy(5, 7);
        char buf[32];
        int n = con::get_line(buf, c.max);
        EXPECT_EQ(std::string(buf), c.line) << c.keys;
        EXPECT_EQ(n, static_cast<int>(c.line.size())) << c.keys;
        // When nothing is echoed the row is blank, and trimmed would strip the four leading spaces
        // too, hence the separate case.
        EXPECT_EQ(trimmed(7), c.echo.empty() ? "" : std::string(4, ' ') + c.echo) << c.keys;
    }
}

TEST(Console, ExtendedKeysDoNotEditALine)
{
    con::HeadlessSession s;
    // The scan code of the left arrow, 75, is also the letter K. It would land in the line if the
    // two halves of the key were read as plain characters.
    s->keys("a").ext(con::scan::left).keys("b\r");
    char buf[8];
    con::get_line(buf, 6);
    EXPECT_STREQ(buf, "ab");
}

TEST(Console, PushedKeysArriveFirst)
{
    con::HeadlessSession s;
    s->keys("b");
    // Both halves of the pushed key must come out before the scripted "b".
    con::push_key(0, con::scan::right);
    EXPECT_EQ(con::get_key(), 0);
    EXPECT_EQ(con::get_key(), 77);
    EXPECT_EQ(con::get_key(), 'b');
}

TEST(Console, DelayAdvancesTime)
{
    con::HeadlessSession s;
    con::delay_ms(100);
    // An exact match needs simulated time, since a measured sleep could run over.
    EXPECT_EQ(s->elapsed().count(), 100);
}

TEST(Console, PrinterAppendsWithCrLf)
{
    // Printing appends, so a file left by an earlier run would spoil the comparison.
    std::remove("PRINTER.TXT");
    con::print("Size: %d X  %d\n", 2, 3);
    con::print("x\n");
    // Binary mode keeps the CR LF pairs as they were written.
    std::ifstream in("PRINTER.TXT", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "Size: 2 X  3\r\nx\r\n");
    std::remove("PRINTER.TXT");
}

TEST(Console, AltLetterScanCodes)
{
    struct Case { char letter; uint8_t scan; };
    const Case cases[] = {{'q', 16}, {'Q', 16}, {'a', 30}, {'z', 44}, {'m', 50}, {'x', 45}};
    for (const auto& c : cases) {
        EXPECT_EQ(con::scan::alt_letter(c.letter), c.scan) << c.letter;
        // The way back gives the lower-case letter, whichever case went in.
        EXPECT_EQ(con::scan::letter_of_alt(c.scan), std::tolower(c.letter));
    }
    EXPECT_EQ(con::scan::alt_letter('1'), 0);
    // 75 is the left arrow's scan code, which belongs to no letter.
    EXPECT_EQ(con::scan::letter_of_alt(75), 0);
}

TEST(Console, FatalExitEndsWithTheCode)
{
    // The statement runs in a child process, so the exit does not end the test program. The
    // session is opened inside it so that the exit happens with a console in use.
    EXPECT_EXIT(
        {
            con::HeadlessSession s;
            con::fatal_exit(1);
        },
        testing::ExitedWithCode(1), "");
}
