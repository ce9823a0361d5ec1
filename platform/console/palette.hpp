// Curses colours and styles for a PC attribute, by the terminal's colour count.
#pragma once
#include <cstdint>

// How a PC attribute is shown on a terminal with a given number of colours.
namespace con::term {

struct TermStyle {
    int16_t fg = -1;  // curses colour number; -1 on a terminal without colours
    int16_t bg = -1;
    bool bold = false;     // bright foreground where only 8 colours exist
    bool reverse = false;  // coloured background on a terminal without colours
    bool operator==(const TermStyle&) const = default;
};

TermStyle term_style(uint8_t attr, int colors);

}  // namespace con::term
