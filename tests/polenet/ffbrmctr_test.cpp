/*
 * Tests create_training_file, which writes the lowest and highest value of each network node to a
 * text file. The velocity limits come from a random walk of the broom, so replay_walk repeats that
 * walk from the same seed and the test compares the file with its result. Further tests cover
 * other node counts, a device that refuses the data, a blank file name and Esc. Each test builds a
 * Session for the scripted keys and a ScratchDir for the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "broom/brmdyn.hpp"
#include "broom/brmvars.hpp"
#include "fixture.hpp"
#include "polenet/ffbrmctr.hpp"
#include "polenet/ffbrmprc.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"

using namespace polenet_test;

namespace {

std::string line_of(float v)
{
    // The file's own layout: eight decimals in a width of at least 11, so 2.4 stored as a float
    // appears as " 2.40000010" with a leading blank in place of a sign.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%11.8f", static_cast<double>(v));
    return buf;
}

struct walk_bounds {
    float x_dot, theta_dot;
    bool restarted;  // some step left the track or passed an angle limit
};

// The velocity walk done over here, step by step from the same draws.
walk_bounds replay_walk()
{
    broom_state_rec s{};
    float xd_lo = 0, xd_hi = 0, td_lo = 0, td_hi = 0;
    bool restarted = false;
    for (int i = 0; i < 100; ++i) {
        // Maps a draw to a force around zero: 0 gives -force_mag and 0.5 gives no force. There
        // must be exactly one draw per step, or the sequence drifts away from the one being
        // checked.
        const float f = force_mag * (2.0f * frand() - 1.0f);
        broom_state_rec n;
        new_broom_state(f, s, &n);
        // The extremes take in the new state before the limit test, so a step that ends the walk's
        // current stretch still counts.
        xd_lo = std::fmin(xd_lo, n.x_dot);
        xd_hi = std::fmax(xd_hi, n.x_dot);
        td_lo = std::fmin(td_lo, n.theta_dot);
        td_hi = std::fmax(td_hi, n.theta_dot);
        if (n.x > x_pos_min && n.x < x_pos_max && n.theta > theta_low_lim && n.theta < theta_up_lim) {
            s = n;
        } else {
            // After leaving the limits the broom starts again at rest, but the extremes found so
            // far are kept.
            s = {};
            restarted = true;
        }
    }
    // The bounds are symmetric: with extremes of -1.5 and 2.0 the result is 2.0. As the extremes
    // start at 0, it cannot be negative.
    return {std::fmax(-xd_lo, xd_hi), std::fmax(-td_lo, td_hi), restarted};
}

}  // namespace

TEST(MaxMinFile, HoldsTheWalksVelocityBoundsAndTheConstants)
{
    Session s;
    ScratchDir dir;
    ff_setup_rec setup = broom_setup();
    set_name(setup.training_file_name, "MM.TRN");
    // One key starts the program and the other clears the final message.
    s->keys("  ");
    rt::srand(5);
    create_training_file(setup);
    EXPECT_TRUE(s->shown(1, 1, "Max-min Data for Broom Balancing Neural Net System"));
    EXPECT_TRUE(s->shown(1, 3, "Output training file name: MM.TRN"));
    EXPECT_TRUE(s->shown(1, 5, "Network Nodes (Input, Output):   5,   1"));
    EXPECT_TRUE(s->shown(1, 7, "Press any key to start (esc to cancel): "));
    EXPECT_TRUE(s->shown(1, 16, "Done."));
    EXPECT_TRUE(s->shown(1, 18, "Press key to clear: "));
    EXPECT_EQ(s->pending(), 0u);

    // The same seed again, so the replay gets the draws that create_training_file used.
    rt::srand(5);
    const walk_bounds w = replay_walk();
    // Makes sure the chosen seed exercises the restart as well as the plain steps.
    EXPECT_TRUE(w.restarted) << "the walk should meet a bound for this seed";
    const std::vector<std::string> expected = {
        "  5   1",
        "minimum",
        "-2.40000010",
        line_of(-w.x_dot),
        "-0.20940000",
        line_of(-w.theta_dot),
        "-10.00000000",
        "-0.20940000",
        "maximum",
        " 2.40000010",
        line_of(w.x_dot),
        " 0.20940000",
        line_of(w.theta_dot),
        "10.00000000",
        " 0.20940000",
        "training data",
    };
    EXPECT_EQ(text_lines(dir.read("MM.TRN")), expected);
    EXPECT_GT(w.x_dot, 0.0f);
    EXPECT_GT(w.theta_dot, 0.0f);

    // And it loads back.
    s->keys(" ");
    training_set_rec ts{};
    EXPECT_EQ(load_max_min_data(setup, &g_min_state, &g_max_state, &ts), 1);
    free_training_pointers(&ts);
    const broom_state_rec hi = g_max_state;
    // The value went through text with eight decimals, so it is compared with a small tolerance.
    EXPECT_FLOAT_EQ(hi.x_dot, w.x_dot);
}

TEST(MaxMinFile, OtherCountsGetOneLinePerNodeAndNoGarbage)
{
    Session s;
    ScratchDir dir;
    ff_setup_rec setup = broom_setup();
    setup.no_of_inputs = 7;
    setup.no_of_outputs = 2;
    set_name(setup.training_file_name, "MM.TRN");
    s->keys("  ");
    create_training_file(setup);
    const auto lines = text_lines(dir.read("MM.TRN"));
    // Nine nodes have a minimum and a maximum each; the other four lines are the counts, the two
    // headings and the closing "training data".
    ASSERT_EQ(lines.size(), 4u + 2 * 9);
    EXPECT_EQ(lines[0], "  7   2");
    for (std::size_t i : {7u, 8u, 10u, 17u, 18u, 20u})
        EXPECT_EQ(lines[i], " 0.00000000") << "line " << i;
    EXPECT_EQ(lines[9], "-0.20940000");
    EXPECT_EQ(lines[11], "maximum");
}

TEST(MaxMinFile, AFullDeviceIsReportedAndNotDone)
{
    Session s;
    ScratchDir dir;
    ff_setup_rec setup = broom_setup();
    // On Linux this device can be opened, but data written to it fails with a "no space" error, so
    // the failure shows up while writing or flushing and not at the open.
    set_name(setup.training_file_name, "/dev/full");
    s->keys("  ");
    create_training_file(setup);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 9, "Problem writing output file /dev/full."));
    EXPECT_FALSE(s->shown(1, 16, "Done."));
}

TEST(MaxMinFile, BlankNameOrEscWritesNothing)
{
    struct Case {
        const char* what;
        const char* name;
        const char* message;  // at row 4 and 5
    };
    const Case cases[] = {
        {"blank name", "", "Output Training file name is blank."},
        {"Esc", "MM.TRN", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ScratchDir dir;
        ff_setup_rec setup = broom_setup();
        set_name(setup.training_file_name, c.name);
        // Esc answers the cancel message in the blank-name case and the start prompt in the other.
        s->keys("\x1b");
        create_training_file(setup);
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_TRUE(dir.read("MM.TRN").empty());
        // A null message means that the case expects no error text.
        if (c.message) {
            EXPECT_TRUE(s->shown(1, 4, c.message));
            EXPECT_TRUE(s->shown(1, 5, "Press key to cancel: "));
        }
    }
}
