/*
 * Maps a rectangle of world coordinates onto a plotting area of the screen and draws its border,
 * labels, counter and points. graph_setup comes first: it sets the window limits, waits for a key,
 * starts graphics and has convert_gr_constants scale the virtual layout to the mode in use. The
 * drawing functions then work from those globals, with colours and label letters from the record
 * passed in. Points go through xy_to_screen_col_row, which rejects those outside the window before
 * xy_to_screen plots them.
 */
#include "util/grset.hpp"

#include <cmath>
#include <cstdio>

#include "console/console.hpp"
#include "graphics/graphics.hpp"
#include "util/prcs.hpp"

graph_setup_rec gr_graph_setup = {0.0f, 1.0f, 0.0f, 1.0f, 2, 1, 0, ' ', ' ', 11, 14, 0};

int16_t vstart_col = 112, vend_col = 559, vstart_row = 10, vend_row = 457;
int16_t vno_of_cols = 448, vno_of_rows = 448;
int16_t viter_col = 1, viter_row_1 = 298, viter_row_2 = 320, vdone_row = 362;
int16_t vx_min_col = 112, vx_max_col = 488, vx_row = 465;
int16_t vy_col = 564, vy_max_row = 30, vy_min_row = 445;
int16_t vmax_cols = 640, vmax_rows = 480;

int16_t gr_start_col, gr_end_col, gr_start_row, gr_end_row;
int16_t gr_no_of_cols, gr_no_of_rows;
int16_t gr_iter_col, gr_iter_row_1, gr_iter_row_2, gr_done_row;
int16_t gr_x_min_col, gr_x_max_col, gr_x_row;
int16_t gr_y_col, gr_y_max_row, gr_y_min_row;

float gr_x_min, gr_x_max, gr_y_min, gr_y_max, gr_x_range, gr_y_range;

int16_t graphdriver = 0;
int16_t graphmode = 0;

namespace {

constexpr int esc = 27;
constexpr int two_colour_mode = 4;  // the mode number whose only ink is colour 1
constexpr int label_buffer = 20;    // bytes of one axis label, with its end

// Drops the fraction: row 457 on a 350-line screen becomes 457 * 350 / 480 = 333.2, so 333.
int16_t scaled(int16_t v, float factor)
{
    return static_cast<int16_t>(std::trunc(v * static_cast<double>(factor)));
}

// The mapping is computed in long double and truncated; a pixel that cannot
// be represented saturates so that absurd windows still draw nothing wild.
int16_t to_pixel(long double v)
{
    // The negated test also catches NaN, which compares false; converting it or an out-of-range
    // value to int16_t would be undefined.
    if (!(v > INT16_MIN))
        return INT16_MIN;
    if (v >= INT16_MAX)
        return INT16_MAX;
    return static_cast<int16_t>(std::trunc(v));
}

// The part of the range that lies below the point. A window of width 0 (or
// one whose limits are not finite) puts every point on its lower edge
// instead of dividing by zero.
long double fraction(float v, float lo, float range)
{
    const long double f = (static_cast<long double>(v) - lo) / range;
    return std::isfinite(f) ? f : 0.0L;
}

// "%c: %6.3f", or, for limits too large for the label buffer, the value in
// exponent form, which always fits.
void write_label(int col, int row, char letter, float value)
{
    char text[label_buffer];
    const int n = std::snprintf(text, sizeof text, "%c: %6.3f", letter, static_cast<double>(value));
    // snprintf returns the length it needed, so 20 or more means the text was cut: 1e20 has 21
    // digits before the point.
    if (n < 0 || n >= label_buffer)
        std::snprintf(text, sizeof text, "%c: %.3e", letter, static_cast<double>(value));
    gfx::out_text_xy(col, row, text);
}

void set_window(const graph_setup_rec& g)
{
    const float x_span = g.x_max - g.x_min;
    const float y_span = g.y_max - g.y_min;
    // Both axes get the larger span plus 10 percent, centred on the data, so their ranges are
    // equal. Data of 0 to 4 by 0 to 2 gives a range of 4.4: x from -0.2 to 4.2, y from -1.2 to
    // 3.2.
    if (g.scale_from_data) {
        const float range = static_cast<float>(1.1 * (x_span > y_span ? x_span : y_span));
        gr_x_range = range;
        gr_y_range = range;
        const float x_centre = static_cast<float>(g.x_min + 0.5 * x_span);
        const float y_centre = static_cast<float>(g.y_min + 0.5 * y_span);
        gr_x_min = static_cast<float>(x_centre - 0.5 * range);
        gr_x_max = static_cast<float>(x_centre + 0.5 * range);
        gr_y_min = static_cast<float>(y_centre - 0.5 * range);
        gr_y_max = static_cast<float>(y_centre + 0.5 * range);
    } else {
        gr_x_min = g.x_min;
        gr_x_max = g.x_max;
        gr_y_min = g.y_min;
        gr_y_max = g.y_max;
        gr_x_range = x_span;
        gr_y_range = y_span;
    }
}

int graphics_error()
{
    con::printf("\r\nGraphics Error.\n");
    con::get_key();
    return 0;
}

}  // namespace

// A default box starts at the origin and so keeps it: taking in (3, -2) gives x 0 to 3 and y -2 to
// 0.
void xy_range::take_in(float x, float y)
{
    if (x < x_min)
        x_min = x;
    if (x > x_max)
        x_max = x;
    if (y < y_min)
        y_min = y;
    if (y > y_max)
        y_max = y;
}

void xy_range::set_window(graph_setup_rec& g) const
{
    g.x_min = x_min;
    g.x_max = x_max;
    g.y_min = y_min;
    g.y_max = y_max;
}

int graph_setup(graph_setup_rec g)
{
    set_window(g);

    con::printf("\r\n");
    con::printf("Press key to start graphics (esc to cancel): ");
    // An extended key is read whole, so the picture's key poll does not see it.
    if (wait_key() == esc)
        return 0;

    if (gfx::register_driver() < 0) {
        con::printf("\r\nGraphics registration error.");
        con::get_key();
        return 0;
    }

    // start works on int variables, and the 16-bit globals get its choice only after success, so a
    // failed start keeps the old pair.
    int driver = graphdriver;
    int mode = graphmode;
    gfx::start(driver, mode);
    if (gfx::result() != gfx::ok)
        return graphics_error();
    graphdriver = static_cast<int16_t>(driver);
    graphmode = static_cast<int16_t>(mode);

    // A mode number below the lowest one (a foreign record) asks for the lowest.
    const int wanted = g.graph_mode < 0 ? 0 : g.graph_mode;
    // The mode is only ever lowered here: started in 2 with 0 wanted it goes to 0, started in 1
    // with 2 wanted it stays at 1.
    if (graphmode > wanted) {
        gfx::set_mode(wanted);
        if (gfx::result() != gfx::ok)
            return graphics_error();
        graphmode = static_cast<int16_t>(wanted);
    }

    // Needs the final mode, because the factors come from its screen size.
    convert_gr_constants();
    gfx::set_bk_color(g.background_color);
    return 1;
}

// Columns and rows scale apart: at 640 x 200 the area keeps 448 columns but its 448 rows become
// 186.
void convert_gr_constants()
{
    const float col_factor = static_cast<float>(gfx::max_x() + 1) / vmax_cols;
    const float row_factor = static_cast<float>(gfx::max_y() + 1) / vmax_rows;
    gr_start_col = scaled(vstart_col, col_factor);
    gr_end_col = scaled(vend_col, col_factor);
    gr_start_row = scaled(vstart_row, row_factor);
    gr_end_row = scaled(vend_row, row_factor);
    gr_no_of_cols = scaled(vno_of_cols, col_factor);
    gr_no_of_rows = scaled(vno_of_rows, row_factor);
    gr_iter_col = scaled(viter_col, col_factor);
    gr_iter_row_1 = scaled(viter_row_1, row_factor);
    gr_iter_row_2 = scaled(viter_row_2, row_factor);
    gr_done_row = scaled(vdone_row, row_factor);
    gr_x_min_col = scaled(vx_min_col, col_factor);
    gr_x_max_col = scaled(vx_max_col, col_factor);
    gr_x_row = scaled(vx_row, row_factor);
    gr_y_col = scaled(vy_col, col_factor);
    gr_y_max_row = scaled(vy_max_row, row_factor);
    gr_y_min_row = scaled(vy_min_row, row_factor);
}

void draw_border(graph_setup_rec g)
{
    gfx::set_color(g.line_color);
    gfx::line(gr_start_col, gr_start_row, gr_end_col, gr_start_row);
    gfx::line(gr_end_col, gr_start_row, gr_end_col, gr_end_row);
    gfx::line(gr_end_col, gr_end_row, gr_start_col, gr_end_row);
    gfx::line(gr_start_col, gr_end_row, gr_start_col, gr_start_row);
}

void graph_x_y_labels(graph_setup_rec g)
{
    gfx::set_color(g.text_color);
    gfx::set_text_style(gfx::Direction::horizontal);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    // Shows the limits of the window in use, which can differ from those in the record when it is
    // scaled from data.
    write_label(gr_x_min_col, gr_x_row, g.x_label, gr_x_min);
    write_label(gr_x_max_col, gr_x_row, g.x_label, gr_x_max);
    write_label(gr_y_col, gr_y_max_row, g.y_label, gr_y_max);
    write_label(gr_y_col, gr_y_min_row, g.y_label, gr_y_min);
}

void graph_iter(graph_setup_rec g, uint32_t n)
{
    char text[label_buffer];
    gfx::set_text_style(gfx::Direction::horizontal);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    std::snprintf(text, sizeof text, "%6lu", static_cast<unsigned long>(n - 1));
    // Redrawing the old count in the background colour erases it, so the counter has to rise by
    // one per call.
    gfx::set_color(g.background_color);
    gfx::out_text_xy(gr_iter_col, gr_iter_row_2, text);
    gfx::set_color(g.text_color);
    gfx::out_text_xy(gr_iter_col, gr_iter_row_1, "Iter: ");
    std::snprintf(text, sizeof text, "%6lu", static_cast<unsigned long>(n));
    gfx::out_text_xy(gr_iter_col, gr_iter_row_2, text);
}

// Rows grow downwards, so the y part is subtracted from the bottom row. For a window of 0 to 1 at
// 640 x 480, the point (0.5, 0.5) gives column 448 * 0.5 + 112 = 336 and row 457 - 448 * 0.5 =
// 233.
int xy_to_screen_col_row(float x, float y, int16_t* col, int16_t* row)
{
    // Written so that a NaN coordinate lies outside.
    if (!(x <= gr_x_max && x >= gr_x_min && y <= gr_y_max && y >= gr_y_min))
        return 0;
    *col = to_pixel(gr_no_of_cols * fraction(x, gr_x_min, gr_x_range) + gr_start_col);
    *row = to_pixel(gr_end_row - gr_no_of_rows * fraction(y, gr_y_min, gr_y_range));
    return 1;
}

void xy_to_screen(float x, float y, int16_t color)
{
    int16_t col = 0;
    int16_t row = 0;
    if (!xy_to_screen_col_row(x, y, &col, &row))
        return;
    gfx::put_pixel(col, row, gfx::mode() == two_colour_mode ? 1 : color);
}
