/*
 * Runs a small network as a dynamical system, where the two outputs become the next point. SetUp
 * creates the training file first, since the run takes from it the box that maps outputs back to
 * coordinates. One test plots a network whose orbit is known in advance, the other goes through
 * the refusals. Both check that the allocation counters return to zero.
 */
#include <gtest/gtest.h>

#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "fixture.hpp"
#include "orbitnet/dyncreat.hpp"
#include "orbitnet/dynffrun.hpp"
#include "orbitnet/orbitnet.hpp"
#include "util/grset.hpp"

using namespace orbit_test;

namespace {

class NetworkOrbit : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialize_ff_setup(&g_ff_setup);
        // A point has two coordinates, so inputs and outputs must both be 2 for an output to serve
        // as the next input.
        g_ff_setup.no_of_inputs = 2;
        g_ff_setup.no_of_hidden = 3;
        g_ff_setup.no_of_outputs = 2;
        g_ff_setup.sigmoid_output = boolean_true;
        g_ff_setup.norm_out_min = 0.1f;
        set_name(g_ff_setup.training_file_name, "O.TRN");
        set_name(g_ff_setup.in_weights_file_name, "O.WTS");
        initialize_dyn_setup(&g_dyn_setup);
        g_dyn_setup.no_of_items = 20;
        s->keys("  ");
        create_training_file(g_ff_setup, g_dyn_setup);
        s->waits.clear();
    }
    // Zero weights: every output is 0.5, so the network maps every point
    // onto one point of the training box.
    void write_zero_weights()
    {
        weights_rec w = initialize_weights(g_ff_setup, 0);
        ASSERT_EQ(write_weights(w, "O.WTS", g_ff_setup), 1);
        free_weights(&w);
    }
    Session s;
    ScratchDir dir;
    PumpGuard guard;
};

}  // namespace

TEST_F(NetworkOrbit, ZeroWeightsPlotOnePointInTheTrainingBox)
{
    write_zero_weights();
    // A fixed window makes the expected pixel independent of any scaling from the orbit.
    g_dyn_setup.graph.scale_from_data = boolean_false;
    g_dyn_setup.graph.x_min = -2.0f;
    g_dyn_setup.graph.x_max = 2.0f;
    g_dyn_setup.graph.y_min = -2.0f;
    g_dyn_setup.graph.y_max = 2.0f;
    PlotPump::reset(300);
    // The two spaces pass the prompts that come before the weights are loaded. Enter and the last
    // key belong to the plot.
    s->keys("  \r" "a");
    run_dynamic_network(g_ff_setup, g_dyn_setup);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(3, "Neural Net Dynamical System Program"));
    EXPECT_TRUE(s->shown(5, "Input weights file name: O.WTS"));
    EXPECT_TRUE(s->shown(7, "Training file name: O.TRN."));
    ASSERT_EQ(PlotPump::pictures, 1);
    ASSERT_FALSE(PlotPump::page.empty());

    // The point: the middle of the output range mapped back into the box.
    const auto lines = text_lines(dir.read("O.TRN"));
    const float x_min = std::stof(lines[2]), y_min = std::stof(lines[3]);
    const float x_max = std::stof(lines[7]), y_max = std::stof(lines[8]);
    // Undoes the output scaling, which starts at 0.1 and spans 0.95: 0.4 / 0.95 is about 0.421, so
    // the point lies 42.1% of the way from the minimum to the maximum on both axes.
    const float t = (0.5f - 0.1f) / 0.95f;
    int16_t col = 0, row1 = 0;
    ASSERT_TRUE(xy_to_screen_col_row(x_min + (x_max - x_min) * t, y_min + (y_max - y_min) * t, &col, &row1));
    EXPECT_EQ(PlotPump::pixel(col, row1), 14);
    int drawn = 0;
    // Scans strictly inside the frame, so the border is not counted. Exactly one coloured pixel
    // means that every point drawn fell on the same place.
    for (int y = gr_start_row + 1; y < gr_end_row; ++y)
        for (int x = gr_start_col + 1; x < gr_end_col; ++x)
            drawn += PlotPump::pixel(x, y) != 0;
    EXPECT_EQ(drawn, 1);

    // These counters cover the training data and both sets of weights, so a buffer the run did not
    // release would show here.
    EXPECT_EQ(+g_tr_rec.vectors_allocated, 0);
    EXPECT_EQ(+g_tr_rec.matrices_allocated, 0);
    EXPECT_EQ(+g_system_weights.allocated, 0);
    EXPECT_EQ(+dynamic_net.allocated, 0);
}

TEST_F(NetworkOrbit, RefusesWhatItCannotRunAndReleasesWhatItLoaded)
{
    struct Case {
        const char* weights;
        const char* training;
        int16_t outputs;
        std::string keys;
        int row1;
        std::string message;
    };
    // The first row leaves both names blank and expects the weights message, which fixes the order
    // of the checks. The last row fails after the training file has been loaded, so it also tests
    // the release of data already held.
    const Case cases[] = {
        {"", "", 2, "x", 6, "Network Weights file name is blank."},
        {"O.WTS", "", 2, "x", 6, "Training file name is blank."},
        {"O.WTS", "O.TRN", 1, "x", 6, "No. of Inputs and No. of Outputs must both be 2."},
        {"O.WTS", "O.TRN", 2, "\x1b", 9, "Press any key to continue (esc to cancel):"},
        // Training file loads, the weights file is missing.
        {"NONE.WTS", "O.TRN", 2, "  x", 9, "Problem opening input file NONE.WTS."},
    };
    for (const Case& c : cases) {
        // Each case changes a copy, which keeps the names and counts from SetUp intact for the
        // next one.
        ff_setup_rec setup = g_ff_setup;
        set_name(setup.in_weights_file_name, c.weights);
        set_name(setup.training_file_name, c.training);
        setup.no_of_outputs = c.outputs;
        s->waits.clear();
        PlotPump::reset(1 << 30);
        s->keys(c.keys);
        run_dynamic_network(setup, g_dyn_setup);
        EXPECT_EQ(s->pending(), 0u) << c.message;
        EXPECT_TRUE(s->shown(c.row1, c.message)) << c.message;
        if (c.row1 == 6) {
            EXPECT_TRUE(s->shown(7, "Press key to cancel:")) << c.message;
        }
        EXPECT_EQ(PlotPump::pictures, 0);
        EXPECT_EQ(+g_tr_rec.vectors_allocated, 0) << c.message;
        EXPECT_EQ(+g_system_weights.allocated, 0) << c.message;
    }
}
