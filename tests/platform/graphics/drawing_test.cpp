/*
 * Checks the gfx drawing calls by running them on headless graphics and comparing the pixels left
 * on the page with sets worked out by hand. The start tests call start and close themselves, while
 * the fixture tests begin in the high VGA mode and are closed by the fixture afterwards. Two ways
 * of reading back matter: page_pixel takes a page and absolute screen positions, whereas get_pixel
 * follows the viewport. Reading gfx::result() also resets it, so a check of the result has to come
 * straight after the call it judges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx_fixture.hpp"

namespace {

using gfx_test::Graphics;
using gfx_test::Pixels;

// Both corners are inclusive, and the set merges the corners that the two loops share:
// perimeter(1, 1, 4, 4) holds 12 pixels. Expects left <= right and top <= bottom.
Pixels perimeter(int left, int top, int right, int bottom)
{
    Pixels p;
    for (int x = left; x <= right; ++x) {
        p.insert({x, top});
        p.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        p.insert({left, y});
        p.insert({right, y});
    }
    return p;
}

TEST(GraphicsStart, DetectionFindsVgaAndItsBestMode)
{
    EXPECT_GE(gfx::register_driver(), 0);
    gfx::use_headless();
    // start takes both arguments by reference and writes its choice back, so the 0 given as mode
    // is replaced by the best mode found.
    int driver = gfx::detect;
    int mode = 0;
    gfx::start(driver, mode);
    EXPECT_EQ(gfx::result(), gfx::ok);
    EXPECT_EQ(driver, gfx::vga);
    EXPECT_EQ(mode, gfx::vga_hi);
    EXPECT_EQ(gfx::mode(), gfx::vga_hi);
    gfx::close();
}

TEST(GraphicsStart, RefusesOtherDriversAndModesAndLeavesTheArguments)
{
    struct Case {
        int driver;
        int mode;
        int result;
    };
    const Case cases[] = {
        {gfx::ega, 1, gfx::invalid_driver},
        {gfx::cga, 4, gfx::invalid_driver},
        {gfx::vga, 3, gfx::invalid_mode},
        {gfx::vga, -1, gfx::invalid_mode},
    };
    gfx::use_headless();
    for (const Case& c : cases) {
        // Copies go in because start could write to its arguments; the case keeps the values to
        // compare with.
        int driver = c.driver;
        int mode = c.mode;
        gfx::start(driver, mode);
        EXPECT_EQ(gfx::result(), c.result) << c.driver << " " << c.mode;
        EXPECT_EQ(gfx::result(), gfx::ok) << "reading the result resets it";
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics stay off";
    }
}

TEST(GraphicsStart, CallsWithoutGraphicsReportNotStarted)
{
    gfx::close();
    gfx::line(0, 0, 5, 5);
    EXPECT_EQ(gfx::result(), gfx::not_started);
    // The read above has reset the result, so max_x has to record the error itself for the next
    // check to hold.
    EXPECT_EQ(gfx::max_x(), 0);
    EXPECT_EQ(gfx::result(), gfx::not_started);
}

TEST_F(Graphics, ModesHaveTheirSizesColoursAndPages)
{
    struct Case {
        int mode;
        int max_x;
        int max_y;
        int max_color;
        int pages;
    };
    const Case cases[] = {
        {gfx::vga_lo, 639, 199, 1, 1},
        {gfx::vga_med, 639, 349, 15, 2},
        {gfx::vga_hi, 639, 479, 15, 1},
    };
    for (const Case& c : cases) {
        gfx::set_mode(c.mode);
        ASSERT_EQ(gfx::result(), gfx::ok);
        EXPECT_EQ(gfx::mode(), c.mode);
        EXPECT_EQ(gfx::max_x(), c.max_x);
        EXPECT_EQ(gfx::max_y(), c.max_y);
        EXPECT_EQ(gfx::max_color(), c.max_color);
        EXPECT_EQ(gfx::color(), c.max_color) << "drawing colour starts at the highest";
        // Asks for the second page in each mode. With two pages it becomes active, 2 - 1 = 1; with
        // one page the call changes nothing and page 0 stays active, 1 - 1 = 0.
        gfx::set_active_page(1);
        EXPECT_EQ(gfx::active_page(), c.pages - 1) << "a page the mode lacks is ignored";
        EXPECT_EQ(gfx::page_pixel(c.pages - 1, c.max_x, c.max_y), 0);
        EXPECT_EQ(gfx::page_pixel(c.pages, 0, 0), -1);
    }
    // The loop ended in vga_hi, so that is the mode a refused switch must leave in force.
    gfx::set_mode(5);
    EXPECT_EQ(gfx::result(), gfx::invalid_mode);
    EXPECT_EQ(gfx::mode(), gfx::vga_hi);
}

TEST_F(Graphics, ModeSwitchClearsAndRestoresTheDefaults)
{
    // Moves page, viewport, colour and position away from their defaults first. The later switch
    // is to the same mode, which must still reset them all.
    gfx::set_mode(gfx::vga_med);
    gfx::set_active_page(1);
    gfx::set_viewport(10, 10, 20, 20, true);
    gfx::set_color(3);
    gfx::move_to(5, 5);
    // Through the viewport this lands at 10, 10 on page 1, the spot checked for 0 after the
    // switch.
    gfx::put_pixel(0, 0, 9);
    gfx::set_mode(gfx::vga_med);
    EXPECT_EQ(gfx::active_page(), 0);
    EXPECT_EQ(gfx::color(), 15);
    EXPECT_EQ(gfx::get_x(), 0);
    EXPECT_EQ(gfx::page_pixel(1, 10, 10), 0);
    gfx::put_pixel(0, 0, 9);
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), 9) << "viewport back to the whole screen";
}

// A line steps along its longer axis and lights one pixel per step. From 0, 0 to 3, 1 the exact
// heights are 0, 1/3, 2/3 and 1, which round to rows 0, 0, 1 and 1.
TEST_F(Graphics, LinesLightTheNearestPixelOfEachStep)
{
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    const std::vector<Case> cases = {
        {7, 7, 7, 7, {{7, 7}}},
        {5, 5, 2, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {4, 1, 4, 3, {{4, 1}, {4, 2}, {4, 3}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 3, 0, 2, {{3, 3}, {2, 3}, {1, 2}, {0, 2}}},
        {10, 10, 11, 13, {{10, 10}, {10, 11}, {11, 12}, {11, 13}}},
        {20, 20, 17, 23, {{20, 20}, {19, 21}, {18, 22}, {17, 23}}},
    };
    for (const Case& c : cases) {
        gfx::clear_device();
        gfx::line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lit(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(Graphics, RelativeLinesAndMovesFollowThePosition)
{
    gfx::move_to(10, 10);
    gfx::line_to(13, 10);
    // Moves from the end of the first line, 13, 10, to 13, 12 without drawing; the relative line
    // then runs back to 10, 12.
    gfx::move_rel(0, 2);
    gfx::line_rel(-3, 0);
    EXPECT_EQ(gfx::get_x(), 10);
    EXPECT_EQ(gfx::get_y(), 12);
    Pixels expected = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {13, 12}, {12, 12}, {11, 12}, {10, 12}};
    EXPECT_EQ(lit(), expected);
    gfx::line(0, 0, 1, 1);
    EXPECT_EQ(gfx::get_x(), 10) << "line leaves the position";
}

TEST_F(Graphics, RectanglesAndClosedPolylinesDrawTheOutline)
{
    gfx::rectangle(2, 3, 5, 6);
    EXPECT_EQ(lit(), perimeter(2, 3, 5, 6));

    gfx::clear_device();
    const gfx::Point square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
    gfx::draw_poly(square);
    EXPECT_EQ(lit(), perimeter(1, 1, 4, 4));

    gfx::clear_device();
    // Leaving out the repeated first point drops the side from 1, 4 to 1, 1. Its end pixels belong
    // to neighbouring sides, so only the two between them go missing.
    gfx::draw_poly(std::span(square, 4));
    Pixels open = perimeter(1, 1, 4, 4);
    open.erase({1, 2});
    open.erase({1, 3});
    EXPECT_EQ(lit(), open) << "an open polyline does not close itself";
}

TEST_F(Graphics, CirclesAreRoundOnTheDisplay)
{
    gfx::circle(10, 10, 3);
    Pixels expected;
    // One quarter of the circle, mirrored into the other three by the signs. Points on an axis
    // come up twice and the set keeps one, which leaves 16 pixels.
    for (auto [dx, dy] : {std::pair{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                expected.insert({10 + sx * dx, 10 + sy * dy});
    EXPECT_EQ(lit(), expected);

    gfx::clear_device();
    gfx::circle(50, 50, 0);
    EXPECT_EQ(lit(), Pixels({{50, 50}}));

    // 640 x 350 pixels are taller than wide: a radius of 8 across spans
    // round(8 * 4 * 350 / (3 * 640)) = 6 rows up and down.
    gfx::set_mode(gfx::vga_med);
    gfx::circle(100, 100, 8);
    Pixels got = lit();
    // Starting values lie outside the page, so the first lit pixel replaces all four.
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (auto [x, y] : got) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_EQ(top, 94);
    EXPECT_EQ(bottom, 106);
    EXPECT_EQ(left, 92);
    EXPECT_EQ(right, 108);
    EXPECT_TRUE(got.count({100, 94}) && got.count({92, 100}));
}

TEST_F(Graphics, PixelsAndColoursTakeTheModesColourCount)
{
    gfx::put_pixel(3, 4, 12);
    EXPECT_EQ(gfx::get_pixel(3, 4), 12);
    // Colours wrap at 16 here: 17 is stored as 1, and 20 below becomes 4.
    gfx::put_pixel(5, 4, 17);
    EXPECT_EQ(gfx::get_pixel(5, 4), 1);
    gfx::set_color(20);
    EXPECT_EQ(gfx::color(), 4);
    EXPECT_EQ(gfx::get_pixel(-1, 0), 0);
    EXPECT_EQ(gfx::get_pixel(640, 0), 0);

    gfx::set_bk_color(9);
    EXPECT_EQ(gfx::bk_color(), 9);

    gfx::set_mode(gfx::vga_lo);
    // An even colour tells the rule apart from a plain remainder, which would turn 14 into 0.
    gfx::set_color(14);
    EXPECT_EQ(gfx::color(), 1) << "two colours: every colour but 0 is the foreground";
    gfx::put_pixel(0, 0, 7);
    gfx::put_pixel(1, 0, 0);
    EXPECT_EQ(gfx::get_pixel(0, 0), 1);
    EXPECT_EQ(gfx::get_pixel(1, 0), 0);
}

TEST_F(Graphics, ViewportMovesTheOriginAndClips)
{
    gfx::move_to(30, 30);
    gfx::set_viewport(100, 50, 109, 59, true);
    EXPECT_EQ(gfx::get_x(), 0);
    gfx::put_pixel(0, 0, 5);
    EXPECT_EQ(gfx::page_pixel(0, 100, 50), 5);
    EXPECT_EQ(gfx::get_pixel(0, 0), 5);

    gfx::clear_device();
    // In screen terms this runs from 95 to 120 on row 55, so only 100 to 109 may light up. The
    // next line crosses the viewport's full height at column 103, and the circle is centred on its
    // bottom right corner.
    gfx::line(-5, 5, 20, 5);
    gfx::line(3, -1000000, 3, 1000000);
    gfx::circle(9, 9, 3);
    for (auto [x, y] : lit())
        EXPECT_TRUE(x >= 100 && x <= 109 && y >= 50 && y <= 59) << x << "," << y;
    EXPECT_EQ(gfx::page_pixel(0, 100, 55), 15);
    EXPECT_EQ(gfx::page_pixel(0, 109, 55), 15);
    EXPECT_EQ(gfx::page_pixel(0, 103, 50), 15);
    EXPECT_EQ(gfx::page_pixel(0, 103, 59), 15);

    gfx::clear_device();
    gfx::set_viewport(100, 50, 109, 59, false);
    gfx::line(-5, 5, 20, 5);
    EXPECT_EQ(gfx::page_pixel(0, 95, 55), 15);
    EXPECT_EQ(gfx::page_pixel(0, 120, 55), 15);
    // Starts at screen column 100 - 200 = -100, so the part left of column 0 has to be cut by the
    // page edge.
    gfx::line(-200, 0, 0, 0);
    EXPECT_EQ(gfx::page_pixel(0, 0, 50), 15) << "without clipping the page still bounds";

    // The right edge of 640 is one past the last column, 639. The old origin therefore stays, and
    // 0, 0 still means 100, 50 on the screen.
    gfx::set_viewport(0, 0, 640, 479, true);
    gfx::put_pixel(0, 0, 3);
    EXPECT_EQ(gfx::page_pixel(0, 100, 50), 3) << "a viewport off the screen is ignored";
}

// The ends lie 4000000000 apart, more than a 32-bit int can hold, so both the clipping and the
// slope need wider arithmetic. The second line is an exact diagonal: it lights 100, 100 and must
// not stray to 100, 101.
TEST_F(Graphics, HugeCoordinatesAreClippedWithoutWalkingThem)
{
    // Halfway along, the first line has just reached its second row.
    gfx::line(-2000000000, 5, 2000000000, 6);
    gfx::line(-2000000000, -2000000000, 2000000000, 2000000000);
    Pixels got = lit();
    EXPECT_TRUE(got.count({0, 6}) && got.count({639, 6}) && got.count({100, 100}));
    EXPECT_FALSE(got.count({0, 5}) || got.count({100, 101}));
}

TEST_F(Graphics, ClearingTheViewportLeavesTheRestAndHomesThePosition)
{
    gfx::rectangle(0, 0, 639, 479);
    gfx::set_viewport(10, 10, 19, 19, true);
    gfx::put_pixel(5, 5, 7);
    gfx::move_to(3, 3);
    gfx::clear_viewport();
    EXPECT_EQ(gfx::page_pixel(0, 15, 15), 0);
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), 15);
    EXPECT_EQ(gfx::get_x(), 0);
    // Moves away again, so the last check shows that clear_device homes the position by itself.
    gfx::move_to(3, 3);
    gfx::clear_device();
    EXPECT_TRUE(lit().empty()) << "the whole page, not only the viewport";
    EXPECT_EQ(gfx::get_y(), 0);
}

TEST_F(Graphics, PagesAlternateBetweenDrawingAndShowing)
{
    gfx::set_mode(gfx::vga_med);
    // Frame p: show the page drawn last, draw the other, then show it.
    for (int p = 1; p <= 4; ++p) {
        gfx::set_visual_page(p % 2);
        gfx::set_active_page((p + 1) % 2);
        gfx::clear_device();
        gfx::put_pixel(0, 0, p);
        EXPECT_EQ(gfx::visual_page(), p % 2);
        // In the first frame no earlier one has been drawn, so there is nothing to compare.
        if (p > 1) {
            EXPECT_EQ(gfx::page_pixel(gfx::visual_page(), 0, 0), p - 1) << "the shown page is untouched";
        }
        gfx::set_visual_page((p + 1) % 2);
        EXPECT_EQ(gfx::visual_page(), gfx::active_page());
        EXPECT_EQ(gfx::page_pixel(gfx::visual_page(), 0, 0), p);
    }
    // Odd frames draw on page 0 and even ones on page 1, so the last two frames, 3 and 4, remain.
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), 3);
    EXPECT_EQ(gfx::page_pixel(1, 0, 0), 4);

    gfx::set_mode(gfx::vga_hi);
    gfx::set_visual_page(1);
    EXPECT_EQ(gfx::visual_page(), 0) << "one page only";
}

}  // namespace
