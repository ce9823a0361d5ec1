#include "palette.hpp"

namespace con::term {
namespace {
// PC colour order (black, blue, green, cyan, red, magenta, brown, light
// grey) in curses numbers, where red is 1 and blue 4.
constexpr int16_t curses_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

TermStyle term_style(uint8_t attr, int colors)
{
    int fg = attr & 0x0f;
    int bg = (attr >> 4) & 0x0f;
    TermStyle s;
    if (colors < 8) {
        s.bold = fg >= 8;
        s.reverse = (bg & 7) != 0;
        return s;
    }
    s.fg = curses_of_pc[fg & 7];
    s.bg = curses_of_pc[bg & 7];
    if (colors >= 16) {
        s.fg = static_cast<int16_t>(s.fg + (fg & 8));
        s.bg = static_cast<int16_t>(s.bg + (bg & 8));
    } else
        s.bold = fg >= 8;
    return s;
}

}  // namespace con::term
