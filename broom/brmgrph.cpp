/*
 * Lays out and draws the game's frames. set_video_mode_and_colors picks the mode and colours, then
 * set_pixel_positions turns sizes in inches into pixels for that mode; both fill globals that the
 * drawing functions read, so they must run first and in that order. write_brm_graph_screen then
 * builds a frame on the hidden page, with window, cart, broom, force gauge and texts, and shows
 * it. The cart's parts are placed in window coordinates under a viewport, the gauge and texts in
 * screen coordinates.
 */
#include "broom/brmgrph.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "broom/brmvars.hpp"
#include "graphics/graphics.hpp"

int16_t screen_max_cols, screen_max_rows;
int16_t window_left, window_right, window_top, window_bottom;
int16_t window_width, window_ht;
int16_t cart_half_width, half_wheelbase, wheel_radius, broom_half_width, broom_length_h;
int16_t cart_ht, axle_ht, pivot_ht, broom_length_v;
int16_t cart_top, cart_bottom, pivot_top, pivot_bottom;
int16_t f_thrm_width, f_thrm_half_width, f_thrm_ht;
int16_t f_thrm_left, f_thrm_right, f_thrm_top, f_thrm_bottom;
int16_t f_zero_pos;

int16_t border_color, cart_color, wheel_color, broom_color, pivot_color, pivot_pt_color;
int16_t f_thrm_back_color, f_thrm_fore_color, text_color;

namespace {

constexpr int gauge_cells = 20;  // background cells of the force gauge
constexpr int force_steps = 10;  // filled cells at full scale, each side
constexpr const char* shade_cell = "\xb0\xb0";  // light shade, two long
constexpr const char* full_cell = "\xdb\xdb";   // full block, two long

std::string frame_note;

// trunc to 16 bits for values that a controller's NaN or infinity can make
// unbounded: NaN gives 0, the rest saturates.
int16_t trunc16(double v)
{
    // Tested first: a NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(v))
        return 0;
    if (v <= INT16_MIN)
        return INT16_MIN;
    if (v >= INT16_MAX)
        return INT16_MAX;
    return static_cast<int16_t>(v);
}

// The inch value over the screen size is rounded to single first; the
// product with the pixel count is formed in double, which the layout's
// numbers depend on (1.8 inches gives row 88, not 89, in 350 rows).
double scaled(int pixels, float inch, float screen_in)
{
    const float q = inch / screen_in;
    return pixels * static_cast<double>(q);
}

// Columns and rows have their own scales, so a length that turns, such as the broom's, needs both
// a horizontal and a vertical pixel size.
int16_t h_size(int cols, float inch) { return trunc16(scaled(cols, inch, screen_width_in)); }
int16_t v_size(int rows, float inch) { return trunc16(scaled(rows, inch, screen_height_in)); }

float sin_f(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cos_f(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

void colors_16()
{
    border_color = 9;
    cart_color = 10;
    wheel_color = 7;
    broom_color = 13;
    pivot_color = 14;
    pivot_pt_color = broom_color;
    f_thrm_back_color = 4;
    f_thrm_fore_color = 12;
    text_color = 14;
}

}  // namespace

void set_video_mode_and_colors(int16_t driver, int16_t* mode)
{
    const bool ega_or_vga = driver == gfx::ega || driver == gfx::vga;
    if (driver == gfx::cga)
        *mode = gfx::vga_lo;
    else if (ega_or_vga)
        *mode = gfx::vga_med;
    gfx::set_mode(*mode);
    if (ega_or_vga) {
        colors_16();
    } else {
        // One colour serves for the cart, broom, gauge filling and text; the border and the gauge
        // background are not covered by set_cga_color and are set here.
        set_cga_color(1);
        border_color = 1;
        f_thrm_back_color = 1;
    }
}

void set_cga_color(int16_t color)
{
    cart_color = color;
    wheel_color = color;
    broom_color = color;
    pivot_color = color;
    f_thrm_fore_color = color;
    text_color = color;
    pivot_pt_color = broom_color;
}

void set_pixel_positions()
{
    const int cols = gfx::max_x() + 1;
    const int rows = gfx::max_y() + 1;
    screen_max_cols = trunc16(cols);
    screen_max_rows = trunc16(rows);

    window_left = trunc16(scaled(cols, window_left_in, screen_width_in) - 1);
    window_right = trunc16(scaled(cols, window_right_in, screen_width_in) - 1);
    window_top = trunc16(scaled(rows, window_top_in, screen_height_in) - 1);
    window_bottom = trunc16(scaled(rows, window_bottom_in, screen_height_in) - 1);
    window_width = static_cast<int16_t>(window_right - window_left);
    window_ht = static_cast<int16_t>(window_bottom - window_top);

    cart_half_width = h_size(cols, cart_half_width_in);
    broom_half_width = h_size(cols, broom_half_width_in);
    half_wheelbase = h_size(cols, half_wheelbase_in);
    wheel_radius = h_size(cols, wheel_radius_in);
    broom_length_h = h_size(cols, broom_length_in);

    cart_ht = v_size(rows, cart_ht_in);
    axle_ht = v_size(rows, axle_ht_in);
    broom_length_v = v_size(rows, broom_length_in);
    pivot_ht = v_size(rows, pivot_ht_in);
    f_thrm_ht = v_size(rows, f_thrm_ht_in);

    // Stacked up from the window's floor: the axle height, the cart, then the pivot starting one
    // row above the cart.
    cart_top = static_cast<int16_t>(window_ht - axle_ht - cart_ht);
    cart_bottom = static_cast<int16_t>(window_ht - axle_ht);
    pivot_bottom = static_cast<int16_t>(cart_top - 1);
    pivot_top = static_cast<int16_t>(pivot_bottom - pivot_ht);

    // The gauge is half as wide as the window and centred under it: a window width of 600 gives
    // 300, so it runs from window_left + 150 to window_left + 450 with its zero at window_left +
    // 300.
    f_thrm_width = static_cast<int16_t>((window_right - window_left) / 2);
    f_thrm_half_width = static_cast<int16_t>(f_thrm_width / 2);
    f_thrm_left = static_cast<int16_t>(window_left + f_thrm_half_width);
    f_thrm_right = static_cast<int16_t>(f_thrm_left + f_thrm_width);
    f_thrm_top = static_cast<int16_t>(window_bottom + 20);
    f_thrm_bottom = static_cast<int16_t>(f_thrm_top + f_thrm_ht);
    f_zero_pos = static_cast<int16_t>(f_thrm_left + f_thrm_half_width);
}

int16_t x_to_window_h_pos(float x)
{
    // Keeping half a cart free on both sides leaves the cart's body inside the window. With a
    // window 600 wide and a half width of 50, a quarter of the way along the track gives 500 *
    // 0.25 + 50 = 175.
    const int lo = cart_half_width;
    const int hi = window_width - cart_half_width;
    const float q = (x - x_pos_min) / (x_pos_max - x_pos_min);
    double h = std::trunc((hi - lo) * static_cast<double>(q) + lo);
    // A NaN position (a controller's NaN force) puts the cart at the left.
    if (!(h >= lo))
        h = lo;
    if (h > hi)
        h = hi;
    return static_cast<int16_t>(h);
}

void draw_window_border()
{
    gfx::set_color(border_color);
    // Both frames lie outside the window's edges, so they have to be drawn before the viewport
    // clips to those edges.
    gfx::rectangle(window_left - 3, window_top - 3, window_right + 3, window_bottom + 3);
    gfx::rectangle(window_left - 1, window_top - 1, window_right + 1, window_bottom + 1);
}

void draw_cart_body(int16_t h)
{
    gfx::set_color(cart_color);
    gfx::rectangle(h - cart_half_width, cart_top, h + cart_half_width, cart_bottom);
}

void draw_wheels(int16_t h)
{
    gfx::set_color(wheel_color);
    gfx::circle(h - half_wheelbase, window_ht - axle_ht, wheel_radius);
    gfx::circle(h + half_wheelbase, window_ht - axle_ht, wheel_radius);
}

void draw_pivot(int16_t h)
{
    gfx::set_color(pivot_color);
    gfx::rectangle(h - broom_half_width, pivot_top, h + broom_half_width, pivot_bottom);
    gfx::circle(h, pivot_top, broom_half_width);
    gfx::set_color(pivot_pt_color);
    gfx::circle(h, pivot_top, 1);
    gfx::put_pixel(h, pivot_top, pivot_pt_color);
}

void broom_xy_to_screen(float u, float v, int16_t h, int16_t* col, int16_t* row)
{
    // The broom has length 1 here: for a broom above the level, u runs from -1 to 1 and v from -b
    // to 1. Upright, u = 0 lands on column h, and v = 1 lands broom_length_v rows above pivot_top
    // + broom_half_width.
    const float b = broom_half_angle;
    // Both quotients are rounded to single before they are scaled.
    const float across = (u + 1.0f) / 2.0f;
    const float up = (v + b) / (b + 1.0f);
    *col = trunc16(std::ceil(2 * broom_length_h * static_cast<double>(across)) + (h - broom_length_h));
    *row = trunc16((pivot_top + broom_half_width) - std::ceil(broom_length_v * static_cast<double>(up)));
}

void draw_broom(int16_t h, float theta)
{
    const float b = broom_half_angle;
    const float c = cos_f(theta);
    const float s = sin_f(theta);
    // Corners in drawing order: the two at the tip, b either side of theta, then the two at the
    // base, at distance b from the pivot. Upright this goes top left, top right, bottom right,
    // bottom left, so the outline does not cross itself.
    const float u[4] = {sin_f(theta - b), sin_f(theta + b), b * c, -b * c};
    const float v[4] = {cos_f(theta - b), cos_f(theta + b), -b * s, b * s};
    gfx::Point outline[5];
    for (int i = 0; i < 4; ++i) {
        int16_t col = 0;
        int16_t row = 0;
        broom_xy_to_screen(u[i], v[i], h, &col, &row);
        outline[i] = {col, row};
    }
    outline[4] = outline[0];
    gfx::set_color(broom_color);
    gfx::draw_poly(outline);
}

void draw_cart_window(float x, float theta)
{
    draw_window_border();
    gfx::set_viewport(window_left, window_top, window_right, window_bottom, true);
    const int16_t h = x_to_window_h_pos(x);
    draw_cart_body(h);
    draw_wheels(h);
    draw_broom(h, theta);
    // Drawn after the broom so that the pivot lies over its base.
    draw_pivot(h);
    // Back to the whole screen, as the gauge and the texts use screen coordinates.
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
}

void draw_force_thrm(float force, float full)
{
    const int w = gfx::text_width("M");
    gfx::set_color(f_thrm_back_color);
    gfx::set_text_style(gfx::Direction::vertical);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    for (int i = 1; i <= gauge_cells; ++i)
        gfx::out_text_xy(f_thrm_left + i * w, f_thrm_top, shade_cell);
    gfx::rectangle(f_thrm_left, f_thrm_top, f_thrm_right, f_thrm_bottom);

    gfx::set_color(f_thrm_fore_color);
    gfx::line(f_zero_pos, f_thrm_top - 2, f_zero_pos, f_thrm_bottom + 2);

    // The quotient is rounded to single: 7/10 then lies just below 0.7 and
    // fills 6 cells. The product is formed in double so it stays below 7.
    float r = force / full;
    if (r > 1.0f)
        r = 1.0f;
    if (r < -1.0f)
        r = -1.0f;
    // Fractions are dropped: a quarter of full scale gives 2.5 and fills 2 cells. An infinite
    // force has been cut to 1 or -1 above and fills 10; NaN slips past both limits and fills none.
    int n = std::isnan(r) ? 0 : static_cast<int>(force_steps * static_cast<double>(std::fabs(r)));
    if (n > force_steps)
        n = force_steps;
    // For n = 2 the left side is drawn at f_zero_pos and f_zero_pos - w, the right side at
    // f_zero_pos + w and f_zero_pos + 2 * w.
    for (int i = 0; i < n; ++i) {
        if (r < 0.0f)
            gfx::out_text_xy(f_zero_pos - i * w, f_thrm_top, full_cell);
        else
            gfx::out_text_xy(f_zero_pos + (i + 1) * w, f_thrm_top, full_cell);
    }

    char label[32];
    gfx::set_color(text_color);
    gfx::set_text_style(gfx::Direction::horizontal);
    gfx::set_text_justify(gfx::HJustify::centre, gfx::VJustify::top);
    gfx::out_text_xy(f_zero_pos, f_thrm_bottom + 15, "FORCE");
    std::snprintf(label, sizeof label, "%3.1f", -full);
    gfx::out_text_xy(f_thrm_left, f_thrm_bottom + 5, label);
    std::snprintf(label, sizeof label, "%3.1f", full);
    gfx::out_text_xy(f_thrm_right, f_thrm_bottom + 5, label);
    gfx::out_text_xy(f_zero_pos, f_thrm_bottom + 5, "0");
}

void write_brm_graph_screen(float x, float theta, float force, int16_t iteration, int16_t* page)
{
    // Only the parity matters; wrapping to 0 keeps it past 32767 frames.
    const int16_t p = *page == INT16_MAX ? 0 : static_cast<int16_t>(*page + 1);
    *page = p;
    // Starting from a page value of 0, the first call shows page 1 and draws on 0, the second
    // shows 0 and draws on 1, so the page on view meanwhile is the one finished last. The wrap
    // from 32767, odd, to 0, even, keeps the alternation.
    const int drawing = (p + 1) & 1;
    gfx::set_visual_page(p & 1);
    gfx::set_active_page(drawing);
    gfx::clear_device();
    gfx::set_text_style(gfx::Direction::horizontal);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);

    draw_cart_window(x, theta);
    draw_force_thrm(force, force_mag);

    char text[32];
    std::snprintf(text, sizeof text, "ITERS: %5d", iteration);
    // The gauge leaves the justification centred, which would shift the lines below.
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    gfx::set_color(text_color);
    gfx::out_text_xy(20, window_bottom + 20, text);
    if (!frame_note.empty())
        gfx::out_text_xy(20, window_top - 20, frame_note);

    // Flipping last keeps the half-drawn page out of sight.
    gfx::set_visual_page(drawing);
}

// Keeps its own copy, so the caller's text need not outlive the call; null or an empty text
// removes the note.
void set_frame_note(const char* text) { frame_note = text ? text : ""; }
