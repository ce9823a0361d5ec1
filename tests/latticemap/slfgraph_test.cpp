/*
 * Checks the lattice picture pixel by pixel and whole learning runs from prompt to prompt.
 * LatticeRun resets the program's globals and closes graphics; LatticeDrawing adds an open window
 * and draws lattices with hand-placed nodes. Full runs go through run_for, which queues the keys,
 * calls self_org_learning and captures the page just before the last key is handed over. The
 * global gr_page counts redraws and its parity selects the page, so tests that depend on either
 * start it from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "latticemap/feeder.hpp"
#include "latticemap/slfgraph.hpp"
#include "util/grset.hpp"
#include "util/matrix.hpp"

namespace {

using latticemap_test::KeyFeeder;

self_org_setup_rec defaults()
{
    self_org_setup_rec rec{};
    initialize_self_org_setup(&rec);
    return rec;
}

// Bounds are inclusive, and the order is row by row from the top left, so equal vectors mean
// identical pages.
std::vector<int> page_pixels(int page)
{
    std::vector<int> px;
    for (int y = 0; y <= gfx::max_y(); ++y)
        for (int x = 0; x <= gfx::max_x(); ++x)
            px.push_back(gfx::page_pixel(page, x, y));
    return px;
}

int count_colour(int page, int colour)
{
    int n = 0;
    for (int v : page_pixels(page))
        n += v == colour;
    return n;
}

// A fresh program run on the headless console and graphics.
class LatticeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::use_headless();
        // The globals carry over from one test to the next in the same process; a leftover gr_page
        // would change both the redraw count and the page used first.
        graphdriver = 0;
        graphmode = 0;
        gr_page = 0;
    }
    // The drawing tests leave graphics open, and this closes it for them.
    void TearDown() override { gfx::close(); }

    con::HeadlessSession session;
};

// The drawing on its own: graphics on with a window -1..1 unscaled.
class LatticeDrawing : public LatticeRun {
protected:
    void SetUp() override
    {
        // The base setup goes first, since it selects the headless driver and clears the mode that
        // graph_setup starts from.
        LatticeRun::SetUp();
        rec = defaults();
        rec.graph.scale_from_data = 0;
        // graph_setup waits for a key before switching to graphics, so the key has to be queued
        // ahead of the call.
        session->keys(" ");
        ASSERT_EQ(graph_setup(rec.graph), 1);
        ASSERT_EQ(gfx::max_y(), 349);
    }

    // A lattice with node (i, j) at the given world points, row-major.
    f_matrix3d make(int16_t rows, int16_t cols, const std::vector<std::pair<float, float>>& nodes)
    {
        f_matrix3d w = matrix3d(1, rows, 1, cols, 1, 2);
        // Registered before the fill: nodes.at throws when the list is too short, and TearDown can
        // still free the matrix then.
        lattices.push_back(w);
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                // Row-major position counted from 0: in a 2 x 2 lattice node (2, 1) is entry (2 -
                // 1) * 2 + 0 = 2.
                const auto& n = nodes.at(static_cast<std::size_t>((i - 1) * cols + (j - 1)));
                w[i][j][1] = n.first;
                w[i][j][2] = n.second;
            }
        return w;
    }
    void TearDown() override
    {
        for (f_matrix3d w : lattices)
            free_matrix3d(w, 1, 1, 1);
        LatticeRun::TearDown();
    }

    // The conversion yields both coordinates; the unused one is fed 0 and its result dropped.
    int16_t col(float x) { int16_t c = 0, r = 0; xy_to_screen_col_row(x, 0, &c, &r); return c; }
    int16_t row(float y) { int16_t c = 0, r = 0; xy_to_screen_col_row(0, y, &c, &r); return r; }

    self_org_setup_rec rec{};
    std::vector<f_matrix3d> lattices;
};

TEST_F(LatticeDrawing, PagesAlternateAndTheDrawnPageIsShown)
{
    f_matrix3d w = make(1, 2, {{-0.5f, 0}, {0.5f, 0}});
    std::vector<int> shown;
    for (uint32_t t = 1; t <= 4; ++t) {
        // The page follows gr_page and not t: counts 0, 1, 2, 3 give pages 0, 1, 0, 1.
        write_graph_screen(rec, w, 1, 2, 10, t);
        shown.push_back(gfx::visual_page());
        EXPECT_EQ(gfx::active_page(), gfx::visual_page());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(gr_page, 4);

    // The count goes on from one run to the next, across the 16-bit wrap too.
    gr_page = 32767;
    // 32767 is odd and selects page 1; the count then wraps to -32768, which is even and selects
    // page 0.
    write_graph_screen(rec, w, 1, 2, 10, 5);
    EXPECT_EQ(gfx::visual_page(), 1);
    write_graph_screen(rec, w, 1, 2, 10, 6);
    EXPECT_EQ(gfx::visual_page(), 0);
}

TEST_F(LatticeDrawing, OneRowIsAChainAndOneColumnToo)
{
    const int page_of_net = 0;
    struct Case {
        int16_t rows, cols;
        std::vector<std::pair<float, float>> nodes;
        bool horizontal;
    };
    const Case cases[] = {
        {1, 3, {{-0.8f, 0.5f}, {0, 0.5f}, {0.8f, 0.5f}}, true},
        {3, 1, {{-0.5f, 0.8f}, {-0.5f, 0}, {-0.5f, -0.8f}}, false},
    };
    for (const Case& c : cases) {
        // Puts each drawing on page 0, the page examined below; without it the second case would
        // land on page 1.
        gr_page = 0;
        f_matrix3d w = make(c.rows, c.cols, c.nodes);
        write_graph_screen(rec, w, c.rows, c.cols, 10, 1);
        ASSERT_EQ(gfx::visual_page(), page_of_net);
        const auto first = c.nodes.front();
        const auto last = c.nodes.back();
        const int n = count_colour(page_of_net, 10);
        if (c.horizontal) {
            const int r = row(first.second);
            // Both end pixels belong to the line, hence the 1. An exact total also rules out stray
            // pixels in the net colour elsewhere.
            EXPECT_EQ(n, col(last.first) - col(first.first) + 1);
            for (int x = col(first.first); x <= col(last.first); ++x)
                EXPECT_EQ(gfx::page_pixel(page_of_net, x, r), 10) << x;
        } else {
            const int x = col(first.first);
            // Screen rows grow downwards while y grows upwards, so the first node, at 0.8, has the
            // smaller row.
            EXPECT_EQ(n, row(last.second) - row(first.second) + 1);
            for (int r = row(first.second); r <= row(last.second); ++r)
                EXPECT_EQ(gfx::page_pixel(page_of_net, x, r), 10) << r;
        }
        // The border in the line colour, the count in the text colour.
        EXPECT_EQ(gfx::page_pixel(page_of_net, gr_start_col, gr_start_row), 11);
        EXPECT_GT(count_colour(page_of_net, 14), 0);
    }
}

TEST_F(LatticeDrawing, EveryNeighbourPairIsJoinedAndOutsideNodesAreLeftOut)
{
    // A 2 x 2 square: four sides, no diagonals.
    f_matrix3d w = make(2, 2, {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}});
    write_graph_screen(rec, w, 2, 2, 12, 1);
    const int page = gfx::visual_page();
    const int l = col(-0.5f), r = col(0.5f), t = row(0.5f), b = row(-0.5f);
    // The middle of each side must be drawn, and the centre, where the diagonals would cross, must
    // not.
    for (auto [x, y] : {std::pair{(l + r) / 2, t}, {(l + r) / 2, b}, {l, (t + b) / 2}, {r, (t + b) / 2}})
        EXPECT_EQ(gfx::page_pixel(page, x, y), 12) << x << "," << y;
    EXPECT_NE(gfx::page_pixel(page, (l + r) / 2, (t + b) / 2), 12);
    // Each corner pixel lies on two sides and would be counted twice, so four are taken off.
    EXPECT_EQ(count_colour(page, 12), 2 * (r - l + 1) + 2 * (b - t + 1) - 4);

    // Node (2, 2) far outside: its two lines go, the other two stay.
    w[2][2][1] = 50;
    write_graph_screen(rec, w, 2, 2, 12, 2);
    const int page2 = gfx::visual_page();
    // The top and left sides remain and share only the corner at node (1, 1), so one pixel is
    // taken off.
    EXPECT_EQ(count_colour(page2, 12), (r - l + 1) + (b - t + 1) - 1);
}

TEST_F(LatticeRun, EscAtTheStartPromptReturnsWithoutGraphics)
{
    session->keys("\x1b");
    self_org_learning(defaults());
    EXPECT_EQ(con::row_text(5).substr(0, 36), "Press key to start (esc to cancel): ");
    EXPECT_EQ(gfx::max_x(), 0);
    EXPECT_EQ(gr_page, 0);
}

TEST_F(LatticeRun, DivergingHenonParametersAreReportedAtRowSeven)
{
    self_org_setup_rec rec = defaults();
    rec.dynam_system = 1;
    rec.param_a = 2.1f;
    rec.param_b = 1.5f;
    // One key starts the run and the other answers the cancel prompt; no third is needed because
    // graphics is never opened.
    session->keys("  ");
    self_org_learning(rec);
    EXPECT_EQ(session->pending(), 0u);
    EXPECT_EQ(con::row_text(6).substr(0, 29), "Determining max-min values...");
    EXPECT_EQ(con::row_text(7).substr(0, 44), "This system diverges.  Press key to cancel: ");
    EXPECT_EQ(gfx::max_x(), 0);
}

// A run of the lattice stopped after n iterations; at the end prompt the
// visual page is kept and the screen looked at.
struct Picture {
    std::vector<int> pixels;
    int16_t pages_drawn = 0;
    bool prompt_shown = false;
};

Picture run_for(const self_org_setup_rec& rec, int iterations)
{
    Picture pic;
    // The feeder installs its pump on construction and removes it on destruction, so it has to
    // live for the whole call below.
    KeyFeeder feed;
    // The two blanks pass the start and graphics prompts, the third stops the run after the given
    // iterations, and the fourth answers the end prompt. The capture belongs to the fourth because
    // graphics closes once that key is read.
    feed.keys("  ").later(' ', iterations).later(' ', 0, [&] {
        pic.pixels = page_pixels(gfx::visual_page());
        pic.pages_drawn = gr_page;
        // "Press key " at the iteration column, done row, in the text colour.
        int ink = 0;
        for (int y = gr_done_row; y < gr_done_row + 8; ++y)
            for (int x = gr_iter_col; x < gr_iter_col + 80; ++x)
                ink += gfx::page_pixel(gfx::visual_page(), x, y) == 14;
        int second_line = 0;
        // The prompt's second line starts 10 pixel rows below the first; ink is required in both.
        for (int y = gr_done_row + 10; y < gr_done_row + 18; ++y)
            for (int x = gr_iter_col; x < gr_iter_col + 72; ++x)
                second_line += gfx::page_pixel(gfx::visual_page(), x, y) == 14;
        pic.prompt_shown = ink > 0 && second_line > 0;
    });
    self_org_learning(rec);
    EXPECT_EQ(feed.pending(), 0u);
    return pic;
}

TEST_F(LatticeRun, RunsUntilAKeyAndRepeatsExactly)
{
    const self_org_setup_rec rec = defaults();
    const Picture a = run_for(rec, 23);
    // Redraws at 1, 5, 10, 15 and 20.
    EXPECT_EQ(a.pages_drawn, 5);
    EXPECT_TRUE(a.prompt_shown);
    EXPECT_GT(std::count(a.pixels.begin(), a.pixels.end(), 10), 100);
    EXPECT_EQ(gfx::max_x(), 0);  // graphics closed
    EXPECT_EQ(con::row_text(1).find_first_not_of(' '), std::string::npos);  // text mode restored

    // Starting from 0 again keeps the count for this run alone. The pictures can match exactly
    // because each run seeds the generator the same way.
    gr_page = 0;
    const Picture b = run_for(rec, 23);
    EXPECT_EQ(a.pixels, b.pixels);

    gr_page = 0;
    const Picture c = run_for(rec, 2000);
    // One redraw at t = 1 and one at each of the 400 multiples of 5 up to 2000.
    EXPECT_EQ(c.pages_drawn, 401);
    EXPECT_NE(a.pixels, c.pixels);
}

TEST_F(LatticeRun, KeyBeforeTheFirstIterationEndsTheRunAtOnce)
{
    // The keyboard is polled before an iteration is carried out, so a key ready at the first poll
    // forestalls even the redraw due at t = 1.
    const Picture p = run_for(defaults(), 0);
    EXPECT_EQ(p.pages_drawn, 0);
}

TEST_F(LatticeRun, HenonWindowIsTheSquareAroundThePrePassBox)
{
    self_org_setup_rec rec = defaults();
    rec.dynam_system = 1;
    // The bounds start at 0 because the starting point (0, 0) belongs to the box; with the 99
    // steps that makes 100 points.
    float x = 0, y = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int n = 0; n < 99; ++n) {
        henon_dynam_sys(1.4f, 0.3f, x, y, &x, &y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const Picture p = run_for(rec, 30);
    // The width in x plus a tenth sets the range for both axes, which makes the window square; y
    // only supplies its own centre.
    const float range = static_cast<float>(1.1 * (x1 - x0));
    EXPECT_FLOAT_EQ(gr_x_range, range);
    EXPECT_FLOAT_EQ(gr_y_range, range);
    EXPECT_FLOAT_EQ(gr_x_min, static_cast<float>(x0 + 0.5 * (x1 - x0) - 0.5 * range));
    EXPECT_FLOAT_EQ(gr_y_max, static_cast<float>(y0 + 0.5 * (y1 - y0) + 0.5 * range));
    // Redraws at 1, 5, 10, 15, 20, 25 and 30.
    EXPECT_EQ(p.pages_drawn, 7);

    // Unscaled, the record's own window is used.
    rec.graph.scale_from_data = 0;
    run_for(rec, 1);
    EXPECT_EQ(gr_x_min, -1.0f);
    EXPECT_EQ(gr_y_max, 1.0f);
}

TEST_F(LatticeRun, ForeignRecordValuesRunSafely)
{
    self_org_setup_rec rec = defaults();
    // None of these values fits a run as it stands: the frequency and interval of 0 could not
    // serve as divisors, and -3 rows give no lattice. The run must bring them into range itself,
    // and a frequency of 0 then acts as 1.
    rec.graph_frequency = 0;
    rec.iteration_interval = 0;
    rec.starting_nbhd_size = 0;
    rec.lattice_rows = -3;
    rec.dynam_system = 7;
    const Picture p = run_for(rec, 5);
    EXPECT_EQ(p.pages_drawn, 5);  // every iteration redrawn
}

}  // namespace
