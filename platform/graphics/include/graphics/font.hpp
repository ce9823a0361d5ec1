// The 8 x 8 glyphs of graphics text, by code page 437 character.
#pragma once
#include <array>
#include <cstdint>

// The 8 x 8 font, built from the system's console font.
namespace gfx {

constexpr int glyph_size = 8;  // pixels, both ways

// Rows from the top; bit 7 is the leftmost pixel.
using Glyph = std::array<uint8_t, glyph_size>;

// The glyph of a code page 437 character (blank when the font lacks it).
const Glyph& glyph(uint8_t code);

}  // namespace gfx
