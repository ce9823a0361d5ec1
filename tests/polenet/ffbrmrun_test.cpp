#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "setup_records/brmsetvr.hpp"
#include "broom/brmvars.hpp"
#include "fixture.hpp"
#include "graphics/headless.hpp"
#include "polenet/ffbrmprc.hpp"
#include "polenet/ffbrmrun.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"

using namespace polenet_test;

namespace {

const std::string good_file = max_min_file("  5   1", {"-2.4", "-1.5", "-0.2094", "-2.0", "-10.0", "-0.2094"},
                                           {"2.4", "1.5", "0.2094", "2.0", "10.0", "0.2094"});

// One hidden node that sees the angle alone, passed straight to a linear
// output: the output is sigmoid(angle input).
const std::string angle_weights =
    "  5    1    1  -5.0000   0.0500  0\r\n"
    " 0.0 0.0 1.0 0.0 0.0 0.0\r\n"
    "\r\n"
    " 1.0\r\n";

// The network of angle_weights, loaded the way a run loads it.
class NetworkController : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs and frees whatever was
    // set up.
    void SetUp() override
    {
        dir.write("MM.TRN", good_file);
        dir.write("ANGLE.WTS", angle_weights);
        the_setup = broom_setup();
        // One hidden node and a linear output have to agree with the header of the weights file,
        // which begins 5, 1, 1 and ends in 0.
        the_setup.no_of_hidden = 1;
        the_setup.sigmoid_output = 0;
        set_name(the_setup.training_file_name, "MM.TRN");
        set_name(the_setup.in_weights_file_name, "ANGLE.WTS");
        initialize_brm_setup(&g_brm_setup);
        s->keys(" ");
        training_set_rec ts{};
        ASSERT_EQ(load_max_min_data(the_setup, &g_min_state, &g_max_state, &ts), 1);
        free_training_pointers(&ts);
        allocate_network(the_setup, &network);
        ASSERT_EQ(read_weights(&weights, the_setup), 1);
    }
    void TearDown() override
    {
        free_weights(&weights);
        free_network(&network);
    }

    // The controller's decoded angle for a state.
    static float decoded(float theta)
    {
        // Repeats the steps of get_network_input for the angle. With limits near 0.2094 either
        // way, 0.1 gives an input of about 2.39, an output of about 0.92 and a decoded angle of
        // about 1.99.
        const float in3 = (theta - theta_low_lim) * theta_factor * 10.0f + -5.0f;
        // The output is rounded to float before decoding. The cases that sit exactly on the
        // tolerance depend on this matching to the last bit.
        const double out = static_cast<float>(1.0 / (1.0 + std::exp(-static_cast<double>(in3))));
        return static_cast<float>((out - 0.5) * 2.0 * theta_factor);
    }

    Session s;
    ScratchDir dir;
};

TEST_F(NetworkController, PushesWithTheSignOfThePredictedAngleOutsideTheDeadZone)
{
    struct Case {
        const char* what;
        float theta, tolerance, force;
    };
    // The tolerance is compared with the decoded angle, not with the real one: 0.001 decodes to
    // about 0.03, inside 0.05. A tolerance of 5 exceeds the largest decoded value, about 2.39, so
    // nothing pushes. A value equal to the tolerance already pushes.
    const Case cases[] = {
        {"leaning right", 0.1f, 0.05f, 3.0f},
        {"leaning left", -0.1f, 0.05f, -3.0f},
        {"slightly", 0.001f, 0.05f, 0.0f},
        {"slightly, wide dead zone", 0.1f, 5.0f, 0.0f},
        {"exactly at the tolerance", 0.1f, decoded(0.1f), 3.0f},
        {"exactly at minus the tolerance", -0.1f, -decoded(-0.1f), -3.0f},
    };
    for (const Case& c : cases) {
        g_brm_setup.zero_theta_tolerance = c.tolerance;
        EXPECT_EQ(get_neural_network_force({0.5f, -0.3f, c.theta, 0.7f}), c.force) << c.what;
    }
}

TEST_F(NetworkController, ZeroToleranceAndAPredictionOfExactlyZeroPushesRight)
{
    // The first index is the input and the second the hidden node. This was the one input weight
    // that was not zero.
    weights.in_weights[3][1] = 0.0;  // output sigmoid(0) = 0.5 exactly
    g_brm_setup.zero_theta_tolerance = 0.0f;
    // Zero meets both limits when the tolerance is zero, and the push to the right wins.
    EXPECT_EQ(get_neural_network_force({0.0f, 0.0f, 0.1f, 0.0f}), 3.0f);
    g_brm_setup.zero_theta_tolerance = 0.05f;
    EXPECT_EQ(get_neural_network_force({0.0f, 0.0f, 0.1f, 0.0f}), 0.0f);
}

// States are drawn from wider ranges than the loaded bounds. A NaN result would fail too, because
// it equals none of the three values.
TEST_F(NetworkController, NeverAnythingButZeroOrTheSystemForce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    g_brm_setup.zero_theta_tolerance = 0.3f;
    rt::srand(9);
    for (int i = 0; i < 500; ++i) {
        broom_state_rec st{10.0f * (frand() - 0.5f), 10.0f * (frand() - 0.5f), 2.0f * (frand() - 0.5f),
                           10.0f * (frand() - 0.5f)};
        if (i % 50 == 0)
            st.theta = nan;
        // Near the float maximum of about 3.4e38; scaled by 1/3 and then 10 it would overflow
        // unless clamped in between.
        if (i % 70 == 0)
            st.x_dot = 3e38f;
        const float f = get_neural_network_force(st);
        ASSERT_TRUE(f == 0.0f || f == 3.0f || f == -3.0f) << f;
    }
}

TEST(NetworkRun, StopsWithoutGraphicsWhenSomethingIsMissing)
{
    struct Case {
        const char* what;
        const char* weights_name;
        const char* max_min_name;
        std::string keys;
        int col, row;
        const char* shown;
    };
    // The number of keys grows with how far the run gets: one for a blank name, two when the
    // max-min file cannot be opened, three when that file loads but the weights do not.
    const Case cases[] = {
        {"blank weights name", "", "MM.TRN", " ", 1, 6, "Network Weights file name is blank."},
        {"blank max-min name", "A.WTS", "", " ", 1, 6, "Training file name is blank."},
        {"Esc at the confirmation", "A.WTS", "MM.TRN", "\x1b", 1, 11, "Press any key to continue (esc to cancel): "},
        {"no max-min file", "A.WTS", "NONE.TRN", "  ", 1, 9, "Problem opening input file NONE.TRN."},
        {"no weights file", "NONE.WTS", "MM.TRN", "   ", 1, 9, "Problem opening input file NONE.WTS."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ScratchDir dir;
        gfx::use_headless();
        dir.write("MM.TRN", good_file);
        ff_setup_rec setup = broom_setup();
        set_name(setup.in_weights_file_name, c.weights_name);
        set_name(setup.training_file_name, c.max_min_name);
        s->keys(c.keys);
        run_ff_controller(setup);
        // Keys left over would mean the run stopped sooner than the case expects.
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_TRUE(s->shown(1, 3, "Neural Net Broom Balancing Recognition Program"));
        EXPECT_TRUE(s->shown(c.col, c.row, c.shown));
        EXPECT_FALSE(s->shown_anywhere("Welcome to"));
        // Unary plus passes a promoted copy, since EXPECT_EQ takes its arguments by reference.
        EXPECT_EQ(+network.allocated, 0);
        EXPECT_EQ(+weights.allocated, 0);
        // The fixture above leaves 1 here when its tests ran first, so 20 shows that the run took
        // over its argument even though it stopped early.
        EXPECT_EQ(the_setup.no_of_hidden, 20);
    }
}

}  // namespace
