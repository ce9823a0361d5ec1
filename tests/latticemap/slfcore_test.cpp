/*
 * Checks the lattice arithmetic without console or graphics: filling the weights, finding the
 * winner, moving the nodes around it, and the schedule that shrinks step and radius. Lattice
 * supplies weights and an input vector, both indexed from 1, while the expected numbers are worked
 * out beside each call. Exact comparisons are used where the order of random draws or the rounding
 * to float is itself part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

#include "latticemap/slfcore.hpp"
#include "latticemap/slfgraph.hpp"
#include "runtime/random.hpp"
#include "util/matrix.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

namespace {

// The record is zeroed before initialize_self_org_setup fills it, so no field is left
// indeterminate.
self_org_setup_rec defaults()
{
    self_org_setup_rec rec{};
    initialize_self_org_setup(&rec);
    return rec;
}

// A lattice that frees itself.
struct Lattice {
    // w[i][j][k] is component k of node (i, j), and p[k] the same component of the input; k is 1
    // or 2.
    Lattice(int16_t r, int16_t c) : rows(r), cols(c), w(matrix3d(1, r, 1, c, 1, 2)), p(allocate_f_vector(1, 2)) {}
    ~Lattice()
    {
        // The lower bounds given to the free calls repeat those used for the allocation.
        free_f_vector(p, 1);
        free_matrix3d(w, 1, 1, 1);
    }
    void fill(float x, float y)
    {
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                w[i][j][1] = x;
                w[i][j][2] = y;
            }
    }
    int16_t rows, cols;
    f_matrix3d w;
    f_vector p;
};

TEST(Gaussian, IsTheExponentialOfMinusTheSquares)
{
    EXPECT_EQ(gaussian(0, 0), 1.0);
    // Widening keeps the float values of 0.2f and -0.4f, so the squares are not rounded to float
    // before the exponential is taken.
    const long double a = 0.2f, b = -0.4f;
    EXPECT_DOUBLE_EQ(gaussian(0.2f, -0.4f), std::exp(static_cast<double>(-a * a - b * b)));
    EXPECT_NEAR(gaussian(1, 1), std::exp(-2.0), 1e-7);
}

TEST(Henon, OneStepOfTheMap)
{
    float x = 0, y = 0;
    henon_dynam_sys(1.4f, 0.3f, 0, 0, &x, &y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    // The inputs are also the outputs, so both results must come from the old values: x = 1 - 1.4
    // * 1 + 0 = -0.4 and y = 0.3 * 1 = 0.3. Using the new x for y would give -0.12.
    henon_dynam_sys(1.4f, 0.3f, x, y, &x, &y);
    EXPECT_FLOAT_EQ(x, -0.4f);
    EXPECT_FLOAT_EQ(y, 0.3f);
}

TEST(InitializeWeights, SeedsWithOneAndFillsComponentOutermost)
{
    Lattice a(3, 4);
    // A different seed is set first, so the draws can match only if initialize_weights seeds the
    // generator with 1 itself.
    rt::srand(77);
    initialize_weights(a.w, 2, 3, 4);
    // The same draws by hand: component, then row, then column.
    rt::srand(1);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 4; ++j) {
                const float r = 2 * frand() - 1;
                // The product is formed in long double and rounded to float once; the comparison
                // is exact, so rounding 0.1 to float first could fail it.
                const float expected = static_cast<float>(0.1L * r);
                EXPECT_EQ(a.w[i][j][k], expected) << i << "," << j << "," << k;
                EXPECT_GE(a.w[i][j][k], -0.1f);
                EXPECT_LT(a.w[i][j][k], 0.1f);
            }
    // The generator goes on from the fill: the first input of a run.
    const float after_fill = frand();
    // The fill takes 3 * 4 * 2 = 24 draws, so the 25th must be the same again after a second fill.
    initialize_weights(a.w, 2, 3, 4);
    EXPECT_EQ(frand(), after_fill);
}

TEST(Winner, NearestNodeAndFirstOnTies)
{
    Lattice l(3, 3);
    l.fill(0.5f, 0.5f);
    l.p[1] = 0;
    l.p[2] = 0;
    winner_pos w = find_winner(l.w, 3, 3, l.p);
    EXPECT_EQ(w.row, 1);
    EXPECT_EQ(w.col, 1);

    // Two nodes at the same distance: the first in row-major order wins.
    l.w[2][3][1] = 0.1f;
    l.w[2][3][2] = 0.0f;
    l.w[3][1][1] = 0.0f;
    l.w[3][1][2] = 0.1f;
    // Both nodes are 0.1 from the input, one along each component, and the rest are farther away.
    w = find_winner(l.w, 3, 3, l.p);
    EXPECT_EQ(w.row, 2);
    EXPECT_EQ(w.col, 3);
    // This node comes later in the scan but is only 0.05 away, so distance goes before order.
    l.w[3][2][1] = 0.05f;
    l.w[3][2][2] = 0.0f;
    w = find_winner(l.w, 3, 3, l.p);
    EXPECT_EQ(w.row, 3);
    EXPECT_EQ(w.col, 2);
}

// Which nodes move, for a winner and radius: the box, cut at the edges.
std::vector<std::vector<int>> moved(int16_t rows, int16_t cols, winner_pos win, int16_t nb)
{
    Lattice l(rows, cols);
    // Weights start at 0 and the input is 1, so a moved node shows as a nonzero weight. Even the
    // farthest node in the boxes below, 4 rows and 5 columns off, still has a factor of about
    // exp(-1.64), far from zero.
    l.fill(0, 0);
    l.p[1] = 1;
    l.p[2] = 1;
    lattice_state s{1, 0.5f, nb, 0.2f};
    update_box(l.w, rows, cols, l.p, win, s);
    std::vector<std::vector<int>> m(rows, std::vector<int>(cols));
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m[i - 1][j - 1] = l.w[i][j][1] != 0 ? 1 : 0;
    return m;
}

TEST(UpdateBox, TheBoxIsCutAtTheLatticeEdges)
{
    struct Case {
        winner_pos win;
        int16_t nb;
        int r0, r1, c0, c1;  // expected box, 1-based inclusive
    };
    // Winner (3, 11) with radius 2 reaches rows 1 to 5 and columns 9 to 13, cut to 12. Winner (5,
    // 12) with radius 5 would span rows 0 to 10 and columns 7 to 17, cut to 1 to 5 and 7 to 12.
    const Case cases[] = {
        {{3, 11}, 2, 1, 5, 9, 12},
        {{1, 1}, 1, 1, 2, 1, 2},
        {{5, 12}, 5, 1, 5, 7, 12},
        {{3, 6}, 1, 2, 4, 5, 7},
    };
    for (const Case& c : cases) {
        const auto m = moved(5, 12, c.win, c.nb);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 12; ++j) {
                const int inside = i >= c.r0 && i <= c.r1 && j >= c.c0 && j <= c.c1;
                EXPECT_EQ(m[i - 1][j - 1], inside) << "winner " << c.win.row << "," << c.win.col << " node " << i
                                                   << "," << j;
            }
    }
}

TEST(UpdateBox, WinnerMovesByTheStepAndNeighboursByTheGaussian)
{
    Lattice l(3, 3);
    l.fill(0.2f, -0.4f);
    l.p[1] = 0.6f;
    l.p[2] = 0.4f;
    const lattice_state s{1, 0.25f, 1, 0.2f};
    update_box(l.w, 3, 3, l.p, {2, 2}, s);
    // The winner has a factor of 1 and goes a quarter of the way to the input: 0.2 + 0.4 * 0.25 =
    // 0.3.
    EXPECT_FLOAT_EQ(l.w[2][2][1], 0.2f + 0.4f * 0.25f);
    EXPECT_FLOAT_EQ(l.w[2][2][2], -0.4f + 0.8f * 0.25f);
    // Lattice offsets are multiplied by the scale before squaring: (1 * 0.2)^2 = 0.04, and twice
    // that on the diagonal.
    const float h1 = static_cast<float>(std::exp(-0.04));  // one node away, scale 0.2
    const float h2 = static_cast<float>(std::exp(-0.08));  // diagonal
    EXPECT_FLOAT_EQ(l.w[1][2][1], 0.2f + 0.4f * h1 * 0.25f);
    EXPECT_FLOAT_EQ(l.w[3][3][2], -0.4f + 0.8f * h2 * 0.25f);
}

TEST(Schedule, DefaultsDecayEveryFiveHundredAndRedrawEveryFive)
{
    const self_org_setup_rec rec = defaults();
    lattice_state s = start_state(rec);
    EXPECT_EQ(s.step, 0.25f);
    EXPECT_EQ(s.nb, 5);
    EXPECT_EQ(s.scale, 0.2f);

    std::vector<uint32_t> redraws;
    struct Seen {
        uint32_t t;
        float step;
        int16_t nb;
    };
    std::vector<Seen> seen;
    for (uint32_t t = 1; t <= 3000; ++t) {
        s.t = t;
        if (redraw_due(t, rec.graph_frequency) && t <= 20)
            redraws.push_back(t);
        // Step and radius change only when t is a multiple of 500. The radius loses 1 each time,
        // from 5 to 2 by t = 1999 and to 1 at 2000, while the step is multiplied by 0.8.
        decay(s, rec.iteration_interval);
        if (t == 499 || t == 500 || t == 1999 || t == 2000 || t == 3000)
            seen.push_back({t, s.step, s.nb});
    }
    EXPECT_EQ(redraws, (std::vector<uint32_t>{1, 5, 10, 15, 20}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].step, 0.25f);
    EXPECT_EQ(seen[0].nb, 5);
    EXPECT_EQ(seen[1].step, static_cast<float>(0.25f * 0.8));
    EXPECT_EQ(seen[1].nb, 4);
    EXPECT_EQ(seen[2].nb, 2);
    EXPECT_EQ(seen[3].nb, 1);
    EXPECT_EQ(seen[4].nb, 1);  // never below 1
    // Six decays by t = 3000 give 0.25 * 0.8^6, about 0.0655; the step goes on shrinking after the
    // radius has stopped at 1.
    EXPECT_NEAR(seen[4].step, 0.25 * std::pow(0.8, 6), 1e-7);
    EXPECT_EQ(s.scale, 0.2f);  // the Gaussian keeps its width
}

TEST(RunSettings, ForeignCountsComeIntoTheListsRanges)
{
    self_org_setup_rec rec = defaults();
    rec.lattice_rows = 0;
    rec.lattice_cols = 30000;
    rec.graph_frequency = 0;
    rec.iteration_interval = -5;
    rec.starting_nbhd_size = 0;
    const self_org_setup_rec r = run_settings(rec);
    EXPECT_EQ(+r.lattice_rows, 1);
    EXPECT_EQ(+r.lattice_cols, 100);
    EXPECT_EQ(+r.graph_frequency, 1);
    EXPECT_EQ(+r.iteration_interval, 1);
    EXPECT_EQ(+r.starting_nbhd_size, 1);
    // The starting radius of 0 has become 1 before start_state sees it, and the scale derived
    // there must be finite.
    EXPECT_TRUE(std::isfinite(start_state(r).scale));

    // Values already within range pass through unchanged.
    const self_org_setup_rec d = run_settings(defaults());
    EXPECT_EQ(+d.lattice_rows, 10);
    EXPECT_EQ(+d.graph_frequency, 5);
}

}  // namespace
