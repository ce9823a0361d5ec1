/*
 * Draws pixels, lines, ellipses, text and fills into a Canvas, which carries the pixels, row
 * stride, clip, origin and ink. The draw functions take viewport-relative coordinates and add the
 * origin once; plot, span, column and fill_clip work in page coordinates. Every write is limited
 * by the clip alone, so the clip must lie within the page. Coordinates are 64-bit so that adding
 * the origin to any int cannot overflow.
 */
#include "raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/font.hpp"

namespace gfx {
namespace {

bool inside(const Rect& r, long long x, long long y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void plot(const Canvas& c, long long px, long long py)
{
    if (inside(c.clip, px, py))
        c.pixels[py * c.stride + px] = c.ink;
}

// Fills a horizontal run with both ends included, given in either order. One byte per pixel lets
// memset do the work.
void span(const Canvas& c, long long x0, long long x1, long long py)
{
    if (py < c.clip.top || py > c.clip.bottom)
        return;
    long long lo = std::max<long long>(std::min(x0, x1), c.clip.left);
    long long hi = std::min<long long>(std::max(x0, x1), c.clip.right);
    // A run wholly outside the clip gives lo > hi, and its negative length would become a huge
    // size without this test.
    if (lo <= hi)
        std::memset(c.pixels + py * c.stride + lo, c.ink, static_cast<std::size_t>(hi - lo + 1));
}

void column(const Canvas& c, long long px, long long y0, long long y1)
{
    if (px < c.clip.left || px > c.clip.right)
        return;
    long long lo = std::max<long long>(std::min(y0, y1), c.clip.top);
    long long hi = std::min<long long>(std::max(y0, y1), c.clip.bottom);
    for (long long py = lo; py <= hi; ++py)
        c.pixels[py * c.stride + px] = c.ink;
}

int rounded(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void draw_pixel(const Canvas& c, long long x, long long y) { plot(c, x + c.origin_x, y + c.origin_y); }

// Step t of n along the major axis puts the minor axis at round(t * d / n),
// halves rounded away from the start. Only the steps whose major coordinate
// lies within the clip are visited, so a line far off the page costs nothing.
void draw_line(const Canvas& c, long long x0, long long y0, long long x1, long long y1)
{
    x0 += c.origin_x;
    x1 += c.origin_x;
    y0 += c.origin_y;
    y1 += c.origin_y;
    if (y0 == y1) {
        span(c, x0, x1, y0);
        return;
    }
    if (x0 == x1) {
        column(c, x0, y0, y1);
        return;
    }
    // Stepping along the longer axis leaves no gaps, and it ensures a <= n, which the remainder
    // update below relies on.
    const bool x_major = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    const long long m0 = x_major ? x0 : y0;
    const long long d_major = x_major ? x1 - x0 : y1 - y0;
    const long long n0 = x_major ? y0 : x0;
    const long long d_minor = x_major ? y1 - y0 : x1 - x0;
    const long long lo_clip = x_major ? c.clip.left : c.clip.top;
    const long long hi_clip = x_major ? c.clip.right : c.clip.bottom;

    const long long n = std::llabs(d_major);
    const long long s_major = d_major > 0 ? 1 : -1;
    const long long s_minor = d_minor > 0 ? 1 : -1;
    const long long a = std::llabs(d_minor);
    // Turns the clip into a range of steps. Going right from x = -100 with the clip starting at 0,
    // the first step is 100; going left from 700 with the clip ending at 639, it is 61.
    long long t_lo = s_major > 0 ? lo_clip - m0 : m0 - hi_clip;
    long long t_hi = s_major > 0 ? hi_clip - m0 : m0 - lo_clip;
    t_lo = std::max(t_lo, 0LL);
    t_hi = std::min(t_hi, n);
    if (t_lo > t_hi)
        return;

    // Minor offset q = floor((2 t a + n) / 2n), kept with its remainder.
    const long long two_n = 2 * n;
    // The product of two long distances can exceed 64 bits, so the starting value is computed in
    // 128.
    const __int128 num = static_cast<__int128>(2) * t_lo * a + n;
    long long q = static_cast<long long>(num / two_n);
    long long r = static_cast<long long>(num % two_n);
    // From (0,0) to (4,2), n is 4 and a is 2, so r starts at 4 and wraps at 8, giving minor
    // offsets 0, 1, 1, 2, 2. The start is computed from t_lo, so a clipped line hits the same
    // pixels as the unclipped one.
    for (long long t = t_lo; t <= t_hi; ++t) {
        long long m = m0 + s_major * t;
        long long k = n0 + s_minor * q;
        if (x_major)
            plot(c, m, k);
        else
            plot(c, k, m);
        r += 2 * a;
        // One subtraction is enough: r was below 2n and grew by at most 2n.
        if (r >= two_n) {
            r -= two_n;
            ++q;
        }
    }
}

// Each quarter is drawn in two parts: where the curve is flatter than 45
// degrees one pixel per column, elsewhere one pixel per row, each at the
// nearest pixel to the true curve.
void draw_ellipse(const Canvas& c, long long cx, long long cy, int rx, int ry)
{
    if (rx < 0 || ry < 0)
        return;
    cx += c.origin_x;
    cy += c.origin_y;
    if (cx + rx < c.clip.left || cx - rx > c.clip.right || cy + ry < c.clip.top || cy - ry > c.clip.bottom)
        return;
    auto plot4 = [&](long long dx, long long dy) {
        plot(c, cx + dx, cy + dy);
        plot(c, cx - dx, cy + dy);
        plot(c, cx + dx, cy - dy);
        plot(c, cx - dx, cy - dy);
    };
    // A zero radius would divide by zero below. The shape collapses to a line, or to a single
    // pixel when both radii are zero.
    if (rx == 0 || ry == 0) {
        span(c, cx - rx, cx + rx, cy);
        column(c, cx, cy - ry, cy + ry);
        return;
    }
    const double a = rx, b = ry;
    const double diag = std::sqrt(a * a + b * b);
    // The slope reaches 45 degrees at a * a / diag across and b * b / diag down. With both radii
    // 10 that is 7.07, so both loops run from 0 to 7 and meet near (7,7).
    const int x_end = static_cast<int>(a * a / diag);
    const int y_end = static_cast<int>(b * b / diag);
    for (int x = 0; x <= x_end; ++x)
        plot4(x, rounded(b * std::sqrt(std::max(0.0, 1.0 - (x / a) * (x / a)))));
    for (int y = 0; y <= y_end; ++y)
        plot4(rounded(a * std::sqrt(std::max(0.0, 1.0 - (y / b) * (y / b)))), y);
}

void draw_text(const Canvas& c, long long x, long long y, std::string_view text, bool vertical)
{
    const long long n = static_cast<long long>(text.size());
    long long bx = x + c.origin_x;
    long long by = y + c.origin_y;
    const long long w = vertical ? glyph_size : glyph_size * n;
    const long long h = vertical ? glyph_size * n : glyph_size;
    // Skips text whose box misses the clip; partly visible text is clipped pixel by pixel in plot.
    // Empty text draws nothing either way.
    if (bx + w <= c.clip.left || bx > c.clip.right || by + h <= c.clip.top || by > c.clip.bottom)
        return;
    for (long long i = 0; i < n; ++i) {
        // The cast keeps codes above 127 from becoming negative where char is signed.
        const Glyph& g = glyph(static_cast<uint8_t>(text[static_cast<std::size_t>(i)]));
        // Vertical: the first character at the bottom, glyph tops to the left.
        const long long cell_bottom = by + h - 1 - glyph_size * i;
        for (int row = 0; row < glyph_size; ++row) {
            for (int col = 0; col < glyph_size; ++col) {
                if (!(g[row] & (0x80 >> col)))
                    continue;
                // Glyph rows run rightwards and glyph columns upwards, which gives the
                // anticlockwise turn. With two characters the box is 16 high, and their cells end
                // at by + 15 and by + 7.
                if (vertical)
                    plot(c, bx + row, cell_bottom - col);
                else
                    plot(c, bx + glyph_size * i + col, by + row);
            }
        }
    }
}

// Takes its area from the clip and ignores the origin, so callers choose what to fill by setting
// the clip.
void fill_clip(const Canvas& c)
{
    for (int py = c.clip.top; py <= c.clip.bottom; ++py)
        span(c, c.clip.left, c.clip.right, py);
}

}  // namespace gfx
