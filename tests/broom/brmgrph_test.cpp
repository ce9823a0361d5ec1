/*
 * Checks the cart-and-broom screen by drawing on headless pages and reading pixels back. The
 * fixture has already switched the mode and computed the layout when a test body starts, so the
 * tests use the global positions and colours directly. Three helpers turn a page into something
 * comparable: a set of lit points, a reference polygon and a signed count of gauge cells. Two
 * coordinate systems meet here: the cart and broom are given relative to the window's top left
 * corner, while page reads, the gauge and the PNG use screen coordinates. The later tests draw
 * whole frames, to follow page flipping and the final RGB values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "broom/brmgrph.hpp"
#include "broom/brmvars.hpp"
#include "broom_fixture.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "support/png_reader.hpp"
#include "support/scratch_dir.hpp"

namespace {

using broom_test::BroomScreen;
using Pixels = std::set<std::pair<int, int>>;

// Scans the whole page, so stray pixels outside the expected area show up too. The points are
// screen coordinates held in an ordered set, so two drawings compare equal whatever order their
// lines were drawn in.
Pixels lit(int page, int color)
{
    Pixels out;
    for (int y = 0; y <= gfx::max_y(); ++y)
        for (int x = 0; x <= gfx::max_x(); ++x)
            if (gfx::page_pixel(page, x, y) == color)
                out.insert({x, y});
    return out;
}

TEST_F(BroomScreen, LayoutOfTheMediumMode)
{
    struct Case {
        const char* name;
        int16_t value;
        int16_t expected;
    };
    // The values hang together: the window is 549 - 229 = 320 wide, its centre column 229 + 160 =
    // 389 is also the gauge's zero, and the gauge reaches 80 to either side. Cart and pivot rows
    // count from the window's top, so cart_top 149 is screen row 88 + 149 = 237.
    const Case cases[] = {
        {"screen_max_cols", screen_max_cols, 640}, {"screen_max_rows", screen_max_rows, 350},
        {"window_left", window_left, 229},         {"window_right", window_right, 549},
        {"window_top", window_top, 88},            {"window_bottom", window_bottom, 264},
        {"window_width", window_width, 320},       {"window_ht", window_ht, 176},
        {"cart_half_width", cart_half_width, 32},  {"half_wheelbase", half_wheelbase, 17},
        {"wheel_radius", wheel_radius, 8},         {"cart_ht", cart_ht, 20},
        {"axle_ht", axle_ht, 7},                   {"cart_top", cart_top, 149},
        {"cart_bottom", cart_bottom, 169},         {"pivot_ht", pivot_ht, 5},
        {"pivot_bottom", pivot_bottom, 148},       {"pivot_top", pivot_top, 143},
        {"broom_half_width", broom_half_width, 5}, {"broom_length_h", broom_length_h, 128},
        {"broom_length_v", broom_length_v, 100},   {"f_thrm_left", f_thrm_left, 309},
        {"f_thrm_right", f_thrm_right, 469},       {"f_zero_pos", f_zero_pos, 389},
        {"f_thrm_top", f_thrm_top, 284},           {"f_thrm_bottom", f_thrm_bottom, 299},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST_F(BroomScreen, CartColumnsStayOnTheTrack)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x;
        int16_t column;
    };
    // The column is that of the cart's centre. It stays half a cart, 32, inside the 320 wide
    // window, which leaves 128 columns per 2.4 units of x: 1.2 gives 160 + 64 = 224. Positions
    // beyond the track are held at its ends, and NaN goes to the left end.
    const Case cases[] = {
        {0.0f, 160}, {-2.4f, 32}, {2.4f, 288}, {-3.0f, 32}, {7.5f, 288}, {1.2f, 224},
        {inf, 288},  {-inf, 32},  {std::nanf(""), 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x_to_window_h_pos(c.x), c.column) << c.x;
}

TEST_F(BroomScreen, ColoursOfTheAdapters)
{
    struct Case {
        int16_t driver;
        int16_t mode_in;
        int16_t mode_out;
        int16_t colors[9];  // border, cart, wheel, broom, pivot, pivot point, gauge back, gauge fore, text
    };
    // Starting from vga_hi makes a change of mode visible. Driver 2 stands for an adapter without
    // a case of its own: it keeps the mode it was given and draws everything in colour 1.
    const Case cases[] = {
        {gfx::vga, gfx::vga_hi, gfx::vga_med, {9, 10, 7, 13, 14, 13, 4, 12, 14}},
        {gfx::ega, gfx::vga_hi, gfx::vga_med, {9, 10, 7, 13, 14, 13, 4, 12, 14}},
        {gfx::cga, gfx::vga_hi, gfx::vga_lo, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {2, gfx::vga_hi, gfx::vga_hi, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        int16_t mode = c.mode_in;
        set_video_mode_and_colors(c.driver, &mode);
        // The mode is passed in and out through the pointer; the second check makes sure the
        // device was switched to it as well.
        EXPECT_EQ(mode, c.mode_out) << c.driver;
        EXPECT_EQ(gfx::mode(), c.mode_out) << c.driver;
        // The order must match that of Case::colors, since the two arrays are compared by index.
        const int16_t got[9] = {border_color,   cart_color,        wheel_color,       broom_color, pivot_color,
                                pivot_pt_color, f_thrm_back_color, f_thrm_fore_color, text_color};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], c.colors[i]) << "driver " << c.driver << " colour " << i;
    }
}

TEST_F(BroomScreen, CgaColourLeavesBorderAndGaugeBackground)
{
    set_cga_color(5);
    const int16_t got[9] = {border_color,   cart_color,        wheel_color,       broom_color, pivot_color,
                            pivot_pt_color, f_thrm_back_color, f_thrm_fore_color, text_color};
    // The 9 and the 4 are left from the VGA colours that SetUp chose.
    const int16_t want[9] = {9, 5, 5, 5, 5, 5, 4, 5, 5};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
}


// The outline through the given window points, drawn by the graphics layer
// itself in the cart window, as the reference for the broom.
Pixels outline(const std::vector<gfx::Point>& corners)
{
    // The first corner is repeated at the end so that the polygon's last side is drawn too; the
    // list must therefore not be empty. The function clears the active page and leaves its own
    // drawing there.
    std::vector<gfx::Point> closed = corners;
    closed.push_back(corners.front());
    gfx::clear_device();
    gfx::set_viewport(window_left, window_top, window_right, window_bottom, true);
    gfx::set_color(broom_color);
    gfx::draw_poly(closed);
    // Back to the full screen, so that later drawing is not shifted and clipped to the window.
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
    return lit(gfx::active_page(), broom_color);
}

TEST_F(BroomScreen, BroomOutlineThroughItsFourCorners)
{
    struct Case {
        float theta;
        std::vector<gfx::Point> corners;  // window coordinates
    };
    // A positive angle leans the broom to the right. At 0.5 the middle of the top edge is 221.5
    // and that of the foot 160.5, a shift of 61 columns, close to broom_length_h * sin(0.5) = 128
    // * 0.479.
    const Case cases[] = {
        {0.0f, {{155, 48}, {166, 48}, {166, 144}, {155, 144}}},
        {0.5f, {{217, 57}, {226, 61}, {165, 145}, {156, 142}}},
    };
    for (const Case& c : cases) {
        // The reference has to be collected before the clear below: both drawings use the same
        // active page, and leftover reference pixels would hide missing broom pixels.
        const Pixels want = outline(c.corners);
        gfx::clear_device();
        gfx::set_viewport(window_left, window_top, window_right, window_bottom, true);
        draw_broom(160, c.theta);
        gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
        EXPECT_EQ(lit(gfx::active_page(), broom_color), want) << c.theta;
    }
    int16_t col = 0;
    int16_t row = 0;
    // The same mapping for a single point: 0.04 to the right at height 0 lands on the lower right
    // corner of the upright broom above.
    broom_xy_to_screen(0.04f, 0.0f, 160, &col, &row);
    EXPECT_EQ(col, 166);
    EXPECT_EQ(row, 144);
}

TEST_F(BroomScreen, ABroomOfAnyAngleStaysInTheWindow)
{
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, infinities and a huge angle must not send lines across the rest of the screen. Unlike
    // draw_broom above, draw_cart_window is called without setting a viewport first.
    for (float theta : {std::nanf(""), inf, -inf, 1.0e30f, -1.57f, 3.14159f}) {
        gfx::clear_device();
        draw_cart_window(0.0f, theta);
        for (auto [x, y] : lit(gfx::active_page(), broom_color)) {
            EXPECT_GE(x, window_left) << theta;
            EXPECT_LE(x, window_right) << theta;
            EXPECT_GE(y, window_top) << theta;
            EXPECT_LE(y, window_bottom) << theta;
        }
    }
}

// Filled cells right (positive) or left (negative) of the zero mark.
int gauge_cells(int page)
{
    // Row 292 runs through the gauge's inside. Cells are 8 columns wide, so the offset of 4
    // samples their middles: the first cell on the right is read at 393, the first on the left at
    // 385.
    const int y = f_thrm_top + 8;
    int right = 0;
    int left = 0;
    for (int k = 0; k < 10; ++k) {
        right += gfx::page_pixel(page, f_zero_pos + 8 * k + 4, y) == f_thrm_fore_color;
        left += gfx::page_pixel(page, f_zero_pos - 8 * k - 4, y) == f_thrm_fore_color;
    }
    // A force points one way, so one side must be empty; that is what lets the difference carry
    // both count and direction.
    EXPECT_TRUE(right == 0 || left == 0);
    return right - left;
}

TEST_F(BroomScreen, ForceGaugeFillsOneCellPerTenth)
{
    struct Case {
        float force;
        int cells;  // negative: to the left
    };
    // Cells are whole tenths of force_mag, rounded towards zero, so 0.99 fills none. Larger forces
    // stop at ten cells, infinity included, and NaN fills none.
    const Case cases[] = {
        {0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {2.0f, 2}, {3.0f, 3}, {4.0f, 4}, {5.0f, 5},
        // In single precision 7/10 and 9/10 lie just below 0.7 and 0.9.
        {6.0f, 6}, {7.0f, 6}, {8.0f, 8}, {9.0f, 8}, {10.0f, 10}, {-3.0f, -3}, {25.0f, 10},
        {-1.0e9f, -10}, {std::numeric_limits<float>::infinity(), 10}, {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        gfx::clear_device();
        draw_force_thrm(c.force, force_mag);
        EXPECT_EQ(gauge_cells(gfx::active_page()), c.cells) << c.force;
    }
}

TEST_F(BroomScreen, GaugeBackgroundFillsTheGauge)
{
    gfx::clear_device();
    // With no force there are no filled cells to cover the background.
    draw_force_thrm(0.0f, force_mag);
    const int page = gfx::active_page();
    int shaded_columns = 0;
    for (int x = f_thrm_left; x < f_thrm_right; ++x) {
        bool any = false;
        // One background pixel is enough for a column to count, because the fill may leave gaps:
        // the PNG test finds black inside an unfilled cell. Of the 160 columns, ten may have none.
        for (int y = f_thrm_top + 1; y < f_thrm_bottom; ++y)
            any = any || gfx::page_pixel(page, x, y) == f_thrm_back_color;
        shaded_columns += any;
    }
    EXPECT_GE(shaded_columns, 150);
    EXPECT_EQ(gfx::page_pixel(page, f_thrm_left - 1, f_thrm_top + 8), 0);
    EXPECT_EQ(gfx::page_pixel(page, f_thrm_right + 1, f_thrm_top + 8), 0);
    // The zero mark sticks out of the gauge by at least two rows above and below.
    EXPECT_EQ(gfx::page_pixel(page, f_zero_pos, f_thrm_top - 2), f_thrm_fore_color);
    EXPECT_EQ(gfx::page_pixel(page, f_zero_pos, f_thrm_bottom + 2), f_thrm_fore_color);
}

TEST_F(BroomScreen, FramesAlternateBetweenThePages)
{
    // Cart at the left end on odd frames, at the right end on even ones.
    auto cart_left_edge = [](int page, int x_column) {
        // The cart's top left corner on the screen: for column 32 that is 229 + 32 - 32 = 229, row
        // 237.
        return gfx::page_pixel(page, window_left + x_column - cart_half_width, window_top + cart_top);
    };
    int16_t page = 0;
    // The counter's parity picks the page: 0 draws on page 0, shows it and leaves 1 for the next
    // call.
    write_brm_graph_screen(x_pos_min, 0.0f, 0.0f, 0, &page);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(gfx::visual_page(), 0);
    EXPECT_EQ(cart_left_edge(0, 32), cart_color);
    EXPECT_EQ(lit(1, cart_color).size(), 0U) << "page 1 not drawn yet";

    write_brm_graph_screen(x_pos_max, 0.0f, 0.0f, 1, &page);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(gfx::visual_page(), 1);
    EXPECT_EQ(cart_left_edge(1, 288), cart_color);
    EXPECT_EQ(cart_left_edge(0, 32), cart_color) << "page 0 keeps the first frame";

    write_brm_graph_screen(0.0f, 0.0f, 0.0f, 2, &page);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(gfx::visual_page(), 0);
    EXPECT_NE(cart_left_edge(0, 32), cart_color) << "cleared before drawing";

    // The counter wraps to 0 at its top and keeps alternating.
    page = INT16_MAX - 1;
    // 32766 is even and draws on page 0, 32767 is odd and draws on page 1. Going on from 0 rather
    // than a negative number keeps the parity alternating.
    write_brm_graph_screen(0.0f, 0.0f, 0.0f, 3, &page);
    EXPECT_EQ(page, INT16_MAX);
    EXPECT_EQ(gfx::visual_page(), 0);
    write_brm_graph_screen(0.0f, 0.0f, 0.0f, 4, &page);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(gfx::visual_page(), 1);
    write_brm_graph_screen(0.0f, 0.0f, 0.0f, 5, &page);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(gfx::visual_page(), 0);
}

using test_support::Image;
using test_support::read_png;

TEST_F(BroomScreen, FrameSavedAsPng)
{
    const test_support::ScratchDir dir;
    const std::string path = dir.file("frame.png");
    int16_t page = 0;
    write_brm_graph_screen(0.0f, 0.0f, 4.0f, 42, &page);
    // The frame just drawn is the one on show, so the visual page is saved, not the active one.
    ASSERT_TRUE(gfx::save_page_png(gfx::visual_page(), path));
    const Image img = read_png(path);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 350);
    struct Case {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    // Sums starting with 229 and 88 add the window's origin to window coordinates; the cart's
    // corner, for example, is 160 - 32 = 128 columns in. The force of 4 fills four cells, so the
    // fifth must be empty.
    const Case cases[] = {
        {0, 0, 0x000000, "background"},
        {226, 85, 0x5555ff, "outer border, light blue"},
        {228, 87, 0x5555ff, "inner border"},
        {229 + 128, 88 + 149, 0x55ff55, "cart body corner, light green"},
        {229 + 155, 88 + 48, 0xff55ff, "broom tip corner, light magenta"},
        {229 + 160, 88 + 143, 0xff55ff, "pivot point in the broom colour"},
        {309, 299, 0xaa0000, "gauge frame, red"},
        {389, 282, 0xff5555, "zero mark, light red"},
        {389 + 8 * 3 + 4, 292, 0xff5555, "fourth filled cell"},
        {389 + 8 * 4 + 4, 292, 0x000000, "no fifth cell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img.at(c.x, c.y), c.rgb) << c.what;
    // "ITERS:    42" in yellow at column 20, a gauge-row high.
    int yellow = 0;
    // The text is 12 characters of 8 by 8 pixels. Counting yellow pixels shows that it is there
    // without fixing the shape of the letters.
    for (int y = window_bottom + 20; y < window_bottom + 28; ++y)
        for (int x = 20; x < 20 + 12 * 8; ++x)
            yellow += img.at(x, y) == 0xffff55;
    EXPECT_GT(yellow, 40);
}

}  // namespace
