/*
 * Checks the plot of an orbit by handing it maps that record each point they return. The plot
 * makes one starting call, then a pre-pass of 100 calls that finds the window and detects
 * divergence, and after that one call for each plotted point. The tests turn the recorded points
 * into expected pixels, colours and window limits. The record is global, so it is cleared before
 * each use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.hpp"
#include "orbitnet/dynamrun.hpp"
#include "orbitnet/dyngraph.hpp"
#include "orbitnet/dynamsys.hpp"
#include "util/grset.hpp"

using namespace orbit_test;

namespace {

// Every point the plot asks for, in order: call 0 starts the box, calls
// 1..100 are the pre-pass, call 100 + n is plotted point n.
std::vector<std::pair<float, float>> calls;
// The maps are plain functions with the signature of dyn_f and take no extra argument, so the test
// passes the coordinate through this variable.
float fixed_x = 0.0f;

// Steps the real map, so the parameters still come from g_dyn_setup, and notes the result in the
// order of the calls.
void recorded_dyn_f(float x, float y, float* x_next, float* y_next)
{
    dyn_f(x, y, x_next, y_next);
    calls.emplace_back(*x_next, *y_next);
}

// Sits at (fixed_x, 0).
void fixed_map(float, float, float* x_next, float* y_next)
{
    *x_next = fixed_x;
    *y_next = 0.0f;
    calls.emplace_back(*x_next, *y_next);
}

class OrbitPlot : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        initialize_dyn_setup(&g_dyn_setup);
    }
    Session s;
    PumpGuard guard;
};

}  // namespace

TEST_F(OrbitPlot, HenonPointsTakeTheColourOfTheirThousand)
{
    struct Case {
        int16_t background;
        int16_t first, second;  // colours of points 1-999 and 1000-1999
    };
    // A colour equal to the background is replaced. Background 14 moves the first thousand from 14
    // to 2, the same as the second, and background 2 moves the second thousand from 2 to 3.
    const Case cases[] = {{1, 14, 2}, {14, 2, 2}, {2, 14, 3}};
    for (const Case& c : cases) {
        calls.clear();
        // The pre-pass writes its box into the record it is given, so a copy keeps the defaults
        // for the next case.
        graph_setup_rec g = g_dyn_setup.graph;
        g.background_color = c.background;
        PlotPump::reset(2100);
        s->keys("\r" "a");
        graph_dynamical_system(&g, recorded_dyn_f);
        ASSERT_FALSE(PlotPump::page.empty());
        // Takes off the starting call and the 100 calls of the pre-pass.
        const int plotted = static_cast<int>(calls.size()) - 101;
        EXPECT_GE(plotted, 2000);
        // The window fields now hold the pre-pass box.
        float x_min = calls[1].first, x_max = x_min, y_min = calls[1].second, y_max = y_min;
        for (int i = 1; i <= 100; ++i) {
            x_min = std::min(x_min, calls[i].first);
            x_max = std::max(x_max, calls[i].first);
            y_min = std::min(y_min, calls[i].second);
            y_max = std::max(y_max, calls[i].second);
        }
        EXPECT_EQ(+g.x_min, x_min);
        EXPECT_EQ(+g.x_max, x_max);
        EXPECT_EQ(+g.y_min, y_min);
        EXPECT_EQ(+g.y_max, y_max);
        // The last point at a pixel decides its colour.
        std::vector<int> last(640 * 480, 0);
        for (int n = 1; n <= plotted; ++n) {
            int16_t col = 0, row1 = 0;
            if (xy_to_screen_col_row(calls[100 + n].first, calls[100 + n].second, &col, &row1))
                last[row1 * 640 + col] = n;
        }
        int firsts = 0, seconds = 0;
        for (int i = 0; i < 640 * 480; ++i) {
            const int n = last[i];
            // Pixels last hit by point 2000 or later are left out, since the table gives colours
            // for the first two ranges only.
            if (n == 0 || n >= 2000)
                continue;
            const int expected = n < 1000 ? c.first : c.second;
            ASSERT_EQ(PlotPump::page[i], expected) << "point " << n << " background " << c.background;
            (n < 1000 ? firsts : seconds)++;
        }
        // Makes sure that the loop above really compared pixels of both colours.
        EXPECT_GT(firsts, 100);
        EXPECT_GT(seconds, 100);
        EXPECT_EQ(PlotPump::pixel(gr_start_col, gr_start_row), 11) << "border";
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics closed";
    }
}

TEST_F(OrbitPlot, StopsAtTheLimitAndRefusesAnOrbitBeyondItFirst)
{
    struct Case {
        float x;
        bool diverges;
    };
    // Exactly 1e6 passes the pre-pass, and ends the plot after one point.
    const Case cases[] = {{1.0e6f, false}, {-1.0e6f, false}, {std::nextafter(1.0e6f, 2.0e6f), true},
                          {std::nanf(""), true}};
    for (const Case& c : cases) {
        calls.clear();
        con::clear();
        fixed_x = c.x;
        graph_setup_rec g = g_dyn_setup.graph;
        PlotPump::reset(1 << 30);
        if (c.diverges) {
            s->keys("x");
            graph_dynamical_system(&g, fixed_map);
            EXPECT_EQ(row(7), "This system diverges.  Press key to cancel:");
            // The starting call and the first call of the pre-pass: the run is refused at the
            // first point out of range, before any graphics and before the window fields change.
            EXPECT_EQ(calls.size(), 2u);
            EXPECT_EQ(PlotPump::pictures, 0);
            EXPECT_EQ(+g.x_min, -1.0f) << "window untouched";
        } else {
            s->keys("\r" "ab");
            graph_dynamical_system(&g, fixed_map);
            // One starting call, 100 of the pre-pass and a single plotted point, as the plot stops
            // once a point reaches the limit.
            EXPECT_EQ(calls.size(), 102u);
            EXPECT_EQ(PlotPump::pictures, 1);
            // The pump was set to a count far beyond this plot, so the stop came from the limit
            // and not from the pump.
            EXPECT_FALSE(PlotPump::fired);
        }
        EXPECT_EQ(s->pending(), 0u);
    }
}

TEST_F(OrbitPlot, UnscaledWindowKeepsTheUsersLimits)
{
    graph_setup_rec g = g_dyn_setup.graph;
    g.scale_from_data = boolean_false;
    g.x_min = 0.0f;
    g.x_max = 2.0f;
    g.y_min = -0.5f;
    g.y_max = 0.5f;
    PlotPump::reset(500);
    s->keys("\r" "a");
    graph_dynamical_system(&g, recorded_dyn_f);
    EXPECT_EQ(+g.x_min, 0.0f);
    EXPECT_EQ(gr_x_min, 0.0f);
    EXPECT_EQ(gr_x_max, 2.0f);
    int outside = 0;
    // Call 101 is the first plotted point, so the pre-pass does not add to the count.
    for (std::size_t i = 101; i < calls.size(); ++i)
        outside += calls[i].first < 0.0f;
    EXPECT_GT(outside, 50) << "points left of the window are counted, not drawn";
    EXPECT_GE(calls.size(), 600u);
}

TEST_F(OrbitPlot, SpecialItemShowsTheMapAndHonoursEsc)
{
    struct Case {
        int16_t system;
        int prompt_row;
    };
    // The prompt row is the counter left by the parameter list, so it moves down two rows for
    // Ikeda, which has two more parameters than Henon.
    for (const Case& c : {Case{dyn_henon, 10}, Case{dyn_ikeda, 12}}) {
        dyn_setup_rec r;
        initialize_dyn_setup(&r);
        r.dynam_system = c.system;
        g_dyn_setup = r;
        PlotPump::reset(1 << 30);
        s->keys("\x1b");
        run_dynam_sys(r);
        EXPECT_EQ(row(3), "Dynamical System Plotting Program");
        EXPECT_EQ(row(c.prompt_row), "Press any key to continue (esc to cancel):");
        // Cell coordinates start at 0, so row 2 is the title on screen row 3. The low four bits of
        // the attribute are the text colour.
        EXPECT_EQ(con::cell(0, 2).attr & 0x0f, con::yellow);
        EXPECT_EQ(PlotPump::pictures, 0);
    }
    // Past the prompt: the plot of the map, and g_dyn_setup keeps its window.
    initialize_dyn_setup(&g_dyn_setup);
    PlotPump::reset(50);
    s->keys(" \r" "a");
    run_dynam_sys(g_dyn_setup);
    EXPECT_EQ(PlotPump::pictures, 1);
    EXPECT_EQ(+g_dyn_setup.graph.x_min, -1.0f);
    EXPECT_EQ(+g_dyn_setup.graph.y_max, 1.0f);
    EXPECT_EQ(s->pending(), 0u);
}
