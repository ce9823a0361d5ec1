/*
 * Checks the graph window code on a headless display: the limits graph_setup settles on, the start
 * of graphics, the layout rows and columns, and the mapping from x,y to pixels. A typical test
 * builds a record with window(), queues a key, calls graph_setup, then reads back the gr_ globals
 * or pixels of the active page. The key has to be queued first, because graph_setup reads it at
 * its prompt. The globals outlive a call, so the fixture zeroes graphdriver and graphmode before a
 * test and closes graphics after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "util/grset.hpp"

namespace {

graph_setup_rec window(float x0, float x1, float y0, float y1, boolean scale, int16_t mode = 2)
{
    // Starting from the global defaults leaves fields not set here, such as background_color and
    // x_label, at their values in gr_graph_setup.
    graph_setup_rec g = gr_graph_setup;
    g.x_min = x0;
    g.x_max = x1;
    g.y_min = y0;
    g.y_max = y1;
    g.scale_from_data = scale;
    g.graph_mode = mode;
    return g;
}

// Each test is a fresh program run: no driver or mode remembered yet.
class GraphWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::use_headless();
        graphdriver = 0;
        graphmode = 0;
    }
    void TearDown() override { gfx::close(); }

    // graph_setup with one key at its prompt.
    int start(const graph_setup_rec& g)
    {
        // The space is consumed by the prompt inside graph_setup; since it is not Esc, graphics
        // start and the result is 1.
        session->keys(" ");
        return graph_setup(g);
    }

    con::HeadlessSession session;
};

TEST_F(GraphWindow, ScalingSquaresTheWindowAroundTheRectangle)
{
    struct Case {
        graph_setup_rec g;
        float x_min, x_max, y_min, y_max, range_x, range_y;
    };
    // With scaling on, both sides become the larger range times 1.1, centred on the rectangle. For
    // 0..4 by 0..1 the side is 4 * 1.1 = 4.4, so y runs from 0.5 - 2.2 = -1.7 to 0.5 + 2.2 = 2.7.
    // The last row has scaling off and keeps its limits as given.
    const Case cases[] = {
        {window(-1, 1, -1, 1, 1), -1.1f, 1.1f, -1.1f, 1.1f, 2.2f, 2.2f},
        {window(0, 4, 0, 1, 1), -0.2f, 4.2f, -1.7f, 2.7f, 4.4f, 4.4f},
        {window(0, 1, 0, 3, 1), -1.15f, 2.15f, -0.15f, 3.15f, 3.3f, 3.3f},
        {window(0, 4, 0, 1, 0), 0.0f, 4.0f, 0.0f, 1.0f, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Esc at the prompt: the window is set all the same.
        session->keys("\x1b");
        EXPECT_EQ(graph_setup(c.g), 0);
        EXPECT_NEAR(gr_x_min, c.x_min, 1e-6);
        EXPECT_NEAR(gr_x_max, c.x_max, 1e-6);
        EXPECT_NEAR(gr_y_min, c.y_min, 1e-6);
        EXPECT_NEAR(gr_y_max, c.y_max, 1e-6);
        EXPECT_NEAR(gr_x_range, c.range_x, 1e-6);
        EXPECT_NEAR(gr_y_range, c.range_y, 1e-6);
    }
}

TEST_F(GraphWindow, EscAtThePromptKeepsTheTextScreen)
{
    session->keys("\x1b");
    EXPECT_EQ(graph_setup(window(0, 1, 0, 1, 0)), 0);
    // The 45 characters include the blank after the colon.
    EXPECT_EQ(con::row_text(2).substr(0, 45), "Press key to start graphics (esc to cancel): ");
    EXPECT_EQ(gfx::max_x(), 0);  // graphics never started
}

TEST_F(GraphWindow, AnExtendedKeyStartsAndIsReadWhole)
{
    // An extended key arrives as a zero followed by a scan code. If just the zero were read, the
    // scan code would stay queued and answer the next prompt.
    session->ext(con::scan::f10);
    ASSERT_EQ(graph_setup(window(0, 1, 0, 1, 0)), 1);
    EXPECT_FALSE(con::key_waiting());
}

TEST_F(GraphWindow, FirstStartTakesTheLowerModeAndLaterStartsNeverRise)
{
    ASSERT_EQ(start(window(0, 1, 0, 1, 0, 2)), 1);
    EXPECT_EQ(gfx::max_y(), 479);
    EXPECT_EQ(graphmode, 2);
    EXPECT_EQ(graphdriver, gfx::vga);
    gfx::close();

    // Zeroing both again makes the next start count as the first of a program run.
    graphdriver = 0;
    graphmode = 0;
    ASSERT_EQ(start(window(0, 1, 0, 1, 0, 1)), 1);
    EXPECT_EQ(gfx::max_y(), 349);
    EXPECT_EQ(graphmode, 1);
    gfx::close();

    // Nothing is zeroed this time, so mode 1 is still remembered and caps the request for mode 2:
    // the screen stays at 350 rows.
    ASSERT_EQ(start(window(0, 1, 0, 1, 0, 2)), 1);
    EXPECT_EQ(gfx::max_y(), 349);
    EXPECT_EQ(graphmode, 1);
}

TEST_F(GraphWindow, LayoutIsScaledToTheMode)
{
    struct Case {
        int16_t mode;
        int16_t start_row, end_row, rows, iter_1, iter_2, done, x_row, y_max_row, y_min_row;
    };
    // The mode 1 rows are the mode 2 rows times 350 / 480 with the fraction dropped: 362 * 350 /
    // 480 = 263.96 gives 263. The row count is scaled by itself, 448 to 326, and not recomputed
    // from the scaled start and end, which would give 333 - 7 + 1 = 327.
    const Case cases[] = {
        {2, 10, 457, 448, 298, 320, 362, 465, 30, 445},
        {1, 7, 333, 326, 217, 233, 263, 339, 21, 324},
    };
    for (const Case& c : cases) {
        // A mode remembered from the case before would limit this one, so each case is made a
        // first start.
        graphdriver = 0;
        graphmode = 0;
        ASSERT_EQ(start(window(0, 1, 0, 1, 0, c.mode)), 1);
        EXPECT_EQ(gr_start_row, c.start_row);
        EXPECT_EQ(gr_end_row, c.end_row);
        EXPECT_EQ(gr_no_of_rows, c.rows);
        EXPECT_EQ(gr_iter_row_1, c.iter_1);
        EXPECT_EQ(gr_iter_row_2, c.iter_2);
        EXPECT_EQ(gr_done_row, c.done);
        EXPECT_EQ(gr_x_row, c.x_row);
        EXPECT_EQ(gr_y_max_row, c.y_max_row);
        EXPECT_EQ(gr_y_min_row, c.y_min_row);
        // Columns are the virtual ones in every mode of 640 columns.
        EXPECT_EQ(gr_start_col, 112);
        EXPECT_EQ(gr_end_col, 559);
        // Both end columns count: 559 - 112 + 1 = 448.
        EXPECT_EQ(gr_no_of_cols, 448);
        EXPECT_EQ(gr_iter_col, 1);
        EXPECT_EQ(gr_x_min_col, 112);
        EXPECT_EQ(gr_x_max_col, 488);
        EXPECT_EQ(gr_y_col, 564);
        gfx::close();
    }
}

TEST_F(GraphWindow, MappingPutsLargerYHigherUp)
{
    ASSERT_EQ(start(window(0, 1, 0, 1, 0)), 1);
    struct Case {
        float x, y;
        int inside;
        int16_t col, row;
    };
    // Wide enough to matter: floats near 1 are about 1.2e-7 apart, so 1 + hair really is a larger
    // number than 1.
    const float hair = 1e-6f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Columns are 112 + x * 448 and rows 457 - y * 448 for this unit window, so x = 0.5 gives 336
    // and y = 0.25 gives 345. The upper limits themselves count as inside and land one pixel past
    // the plot area, at column 560 and row 9.
    const Case cases[] = {
        {0, 0, 1, 112, 457},
        {1, 1, 1, 560, 9},
        {0.5f, 0.25f, 1, 336, 345},
        {1 + hair, 0.5f, 0, -7, -7},
        {-hair, 0.5f, 0, -7, -7},
        {0.5f, 1 + hair, 0, -7, -7},
        {0.5f, -hair, 0, -7, -7},
        {nan, 0.5f, 0, -7, -7},
        {0.5f, nan, 0, -7, -7},
    };
    for (const Case& c : cases) {
        // The value -7 is a marker: a point outside the window, or one with a NaN, must leave both
        // outputs as they were.
        int16_t col = -7;
        int16_t row = -7;
        EXPECT_EQ(xy_to_screen_col_row(c.x, c.y, &col, &row), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(GraphWindow, ZeroWidthWindowMapsWithoutDividingByZero)
{
    // With x_min equal to x_max the one x inside the window maps to the start column, while y is
    // still scaled as usual. Another x, such as 0.6, is outside.
    ASSERT_EQ(start(window(0.5f, 0.5f, 0, 1, 0)), 1);
    int16_t col = 0;
    int16_t row = 0;
    EXPECT_EQ(xy_to_screen_col_row(0.5f, 1, &col, &row), 1);
    EXPECT_EQ(col, 112);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(xy_to_screen_col_row(0.6f, 1, &col, &row), 0);
}

TEST_F(GraphWindow, BorderPointsAndBackground)
{
    graph_setup_rec g = window(0, 1, 0, 1, 0);
    g.background_color = 1;
    ASSERT_EQ(start(g), 1);
    EXPECT_EQ(gfx::bk_color(), 1);
    draw_border(g);
    // The points below are the four corners and one point on each side. The two after them, just
    // under the top line and just left of the left line, must stay undrawn.
    const int page = gfx::active_page();
    for (auto [x, y] : {std::pair{112, 10}, {559, 10}, {559, 457}, {112, 457}, {300, 10}, {300, 457}, {112, 200}, {559, 200}})
        EXPECT_EQ(gfx::page_pixel(page, x, y), 11) << x << "," << y;
    // An undrawn pixel reads 0 even though the background colour is 1, so the background does not
    // show up in pixel values.
    EXPECT_EQ(gfx::page_pixel(page, 300, 11), 0);
    EXPECT_EQ(gfx::page_pixel(page, 111, 200), 0);

    xy_to_screen(0.5f, 0.25f, 13);
    EXPECT_EQ(gfx::page_pixel(page, 336, 345), 13);
    xy_to_screen(2, 0.25f, 13);  // outside: nothing
}

// Pixels of a rectangle of the active page as a string of colour digits.
std::string region(int x0, int y0, int w, int h)
{
    // Each pixel becomes one letter, 'a' for colour 0 up to 'o' for colour 14, row by row from the
    // top left. An untouched region is therefore a run of 'a'.
    std::string s;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            s += static_cast<char>('a' + gfx::page_pixel(gfx::active_page(), x, y));
    return s;
}

TEST_F(GraphWindow, IterationCountIsRewrittenInPlace)
{
    graph_setup_rec g = window(0, 1, 0, 1, 0);
    ASSERT_EQ(start(g), 1);
    graph_iter(g, 3);
    // The region spans rows 290 to 334, which takes in both iteration rows of mode 2, 298 and 320.
    const std::string fresh = region(0, 290, 60, 45);
    gfx::clear_device();

    // Counting up to 3 must leave the same pixels as writing 3 on an empty screen. Remains of the
    // 1 or the 2 under the new digit would make the strings differ.
    graph_iter(g, 1);
    graph_iter(g, 2);
    graph_iter(g, 3);
    EXPECT_EQ(region(0, 290, 60, 45), fresh);
    // "Iter: " in the text colour at its row.
    EXPECT_NE(region(1, 298, 40, 8).find('a' + 14), std::string::npos);
}

TEST_F(GraphWindow, LabelsShowTheWindowInUse)
{
    // Scaling turns -1..1 into -1.1..1.1, so the labels can be told apart from the limits given in
    // the record.
    graph_setup_rec g = window(-1, 1, -1, 1, 1);
    g.x_label = 'X';
    g.y_label = 'Y';
    ASSERT_EQ(start(g), 1);
    graph_x_y_labels(g);

    // Expected pixels: the same texts written by hand.
    const std::string x_min = region(112, 465, 19 * 8, 8);
    const std::string y_max = region(564, 30, 9 * 8, 8);
    gfx::clear_device();
    gfx::set_color(14);
    gfx::out_text_xy(112, 465, "X: -1.100");
    gfx::out_text_xy(564, 30, "Y:  1.100");
    EXPECT_EQ(region(112, 465, 19 * 8, 8), x_min);
    EXPECT_EQ(region(564, 30, 9 * 8, 8), y_max);
}

TEST_F(GraphWindow, HugeLimitsStayWithinTheLabelBuffer)
{
    // Written out with decimals, 3e30 has 31 digits before the point, far more than the label has
    // room for, so the text has to be cut.
    graph_setup_rec g = window(-3e30f, 3e30f, 0, 1, 0);
    g.x_label = 'X';
    ASSERT_EQ(start(g), 1);
    graph_x_y_labels(g);
    // 19 characters at most: nothing beyond them on the label row.
    EXPECT_EQ(region(112 + 19 * 8, 465, 8, 8), std::string(64, 'a'));
    EXPECT_NE(region(112, 465, 19 * 8, 8).find('a' + 14), std::string::npos);
}

TEST(XyRange, GrowsToTakeInEveryPointAndSkipsNaN)
{
    xy_range range{1.0f, 1.0f, -2.0f, -2.0f};
    range.take_in(3.0f, -5.0f);
    range.take_in(-4.0f, 0.5f);
    // A NaN coordinate must not replace a limit; the four limits below come from the two points
    // before it and the starting values.
    range.take_in(std::nanf(""), std::nanf(""));
    EXPECT_EQ(range.x_min, -4.0f);
    EXPECT_EQ(range.x_max, 3.0f);
    EXPECT_EQ(range.y_min, -5.0f);
    EXPECT_EQ(range.y_max, 0.5f);

    // A default range starts with its limits at zero, so the origin belongs to it: taking in x = 2
    // leaves x_min at 0.
    xy_range from_origin;
    from_origin.take_in(2.0f, 3.0f);
    EXPECT_EQ(from_origin.x_min, 0.0f);
    EXPECT_EQ(from_origin.y_max, 3.0f);

    graph_setup_rec g = window(9, 9, 9, 9, 1);
    range.set_window(g);
    EXPECT_EQ(g.x_min, -4.0f);
    EXPECT_EQ(g.x_max, 3.0f);
    EXPECT_EQ(g.y_min, -5.0f);
    EXPECT_EQ(g.y_max, 0.5f);
    // set_window replaces the four limits and leaves the scaling choice to the caller.
    EXPECT_EQ(g.scale_from_data, 1);
}

}  // namespace
