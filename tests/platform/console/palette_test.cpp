/*
 * Checks how a PC text attribute and the terminal's number of colours become curses colour numbers
 * plus bold and reverse flags.
 */
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "palette.hpp"

namespace {

using con::make_attr;
using con::term::TermStyle;
using con::term::term_style;

// The PC set and curses swap red and blue: PC blue is 1 and red 4, curses has them the other way
// round. Bright colours add 8 where the terminal has 16 or more, so light red is 1 + 8 = 9.
TEST(Palette, PcColoursInCursesNumbers)
{
    // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
    struct Case {
        uint8_t attr;
        int colors;
        TermStyle expected;
    };
    // Two colours are handled like none: both colour numbers are -1 and only the flags carry the
    // look.
    const Case cases[] = {
        {make_attr(con::lightgray, con::black), 256, {7, 0, false, false}},
        {make_attr(con::blue, con::red), 256, {4, 1, false, false}},
        {make_attr(con::cyan, con::brown), 16, {6, 3, false, false}},
        {make_attr(con::green, con::magenta), 256, {2, 5, false, false}},
        {make_attr(con::yellow, con::blue), 256, {11, 4, false, false}},
        {make_attr(con::lightred, con::lightblue), 16, {9, 12, false, false}},
        {make_attr(con::white, con::darkgray), 256, {15, 8, false, false}},
        {make_attr(con::lightcyan, con::black), 16, {14, 0, false, false}},
        // Eight colours: bright foreground through bold, bright background dimmed.
        {make_attr(con::yellow, con::blue), 8, {3, 4, true, false}},
        {make_attr(con::darkgray, con::lightgray), 8, {0, 7, true, false}},
        {make_attr(con::lightmagenta, con::lightgreen), 8, {5, 2, true, false}},
        {make_attr(con::brown, con::black), 8, {3, 0, false, false}},
        // No colours: bold and reverse only.
        {make_attr(con::black, con::lightgray), 0, {-1, -1, false, true}},
        {make_attr(con::white, con::black), 2, {-1, -1, true, false}},
    };
    for (const Case& c : cases) {
        TermStyle got = term_style(c.attr, c.colors);
        // The attribute is converted to int because a uint8_t would print as a character.
        EXPECT_EQ(got, c.expected) << "attr " << int(c.attr) << " colours " << c.colors << ": got " << got.fg << ","
                                   << got.bg << " bold " << got.bold << " reverse " << got.reverse;
    }
}

}  // namespace
