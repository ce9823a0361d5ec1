// Drawing primitives on one clipped page: pixels, lines, ellipses, text and fills.
#pragma once
#include <cstdint>
#include <string_view>

namespace gfx {

// Inclusive bounds in page coordinates.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

// One page to draw on: a clip rectangle, the origin that drawing
// coordinates are relative to, and the colour index to draw with. Every
// primitive clips here, so callers pass any coordinates.
struct Canvas {
    uint8_t* pixels;
    int stride;  // pixels per row
    Rect clip;
    int origin_x;
    int origin_y;
    uint8_t ink;
};

void draw_pixel(const Canvas& c, long long x, long long y);
void draw_line(const Canvas& c, long long x0, long long y0, long long x1, long long y1);
// Radii across (rx) and down (ry).
void draw_ellipse(const Canvas& c, long long cx, long long cy, int rx, int ry);
// The text's box has its top left corner at x, y.
void draw_text(const Canvas& c, long long x, long long y, std::string_view text, bool vertical);
// Every pixel of the clip rectangle.
void fill_clip(const Canvas& c);

}  // namespace gfx
