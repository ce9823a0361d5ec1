#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "broom/brmvars.hpp"
#include "fixture.hpp"
#include "polenet/ffbrmprc.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"

using namespace polenet_test;

namespace {

const std::string counts_5_1 = "  5   1";
// The order is position, cart velocity, angle, angular velocity, force, then the output angle.
// Indices 1 and 3 are the ones whose values must give a positive range.
const std::vector<std::string> good_mins = {"-2.40000010", "-1.50000000", "-0.20940000",
                                            "-2.00000000", "-10.00000000", "-0.20940000"};
const std::vector<std::string> good_maxs = {" 2.40000010", " 1.50000000", " 0.20940000",
                                            " 2.00000000", "10.00000000", " 0.20940000"};

// The vector is taken by value, so the shared lists stay as they are and calls can be nested to
// edit two entries. The index is not checked and must lie within the list.
std::vector<std::string> with(std::vector<std::string> values, std::size_t index, const std::string& v)
{
    values[index] = v;
    return values;
}

const char* const x_dot_problem = "Problem with x_dot data.  Press key to continue: ";
const char* const theta_dot_problem = "Problem with theta_dot data.  Press key to continue: ";

}  // namespace

TEST(MaxMinLoad, BoundsComeFromTheConstantsAndTheVelocityLines)
{
    struct Case {
        const char* what;
        std::string file;  // empty: no file at all
        int16_t inputs;
        int16_t result;
        const char* message;  // shown by the loader itself, or nullptr
    };
    // The foreign bytes need the explicit length of 16, since they contain zeros that would end
    // the string early, and the literal is split after \x7f because E would count as another hex
    // digit. In the three-input file the fourth line of each block belongs to the output, so no
    // angular velocity can be read.
    const Case cases[] = {
        {"written layout", max_min_file(counts_5_1, good_mins, good_maxs), 5, 1, nullptr},
        {"edited position and angle lines",
         max_min_file(counts_5_1, with(with(good_mins, 0, "-9.0"), 2, "-3.0"), with(with(good_maxs, 0, "9.0"), 2, "3.0")),
         5, 1, nullptr},
        {"no cart-velocity range", max_min_file(counts_5_1, with(good_mins, 1, "1.5"), good_maxs), 5, 0, x_dot_problem},
        {"reversed cart-velocity range", max_min_file(counts_5_1, with(good_mins, 1, "3.0"), good_maxs), 5, 0,
         x_dot_problem},
        {"no angular-velocity range", max_min_file(counts_5_1, with(good_mins, 3, "2.0"), good_maxs), 5, 0,
         theta_dot_problem},
        {"counts of another network", max_min_file("  4   1", good_mins, good_maxs), 5, 0, nullptr},
        {"short file", counts_5_1 + "\r\nminimum\r\n-2.4\r\n", 5, 0, nullptr},
        {"foreign bytes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0binary", 16), 5, 0, nullptr},
        {"missing file", "", 5, 0, nullptr},
        {"three inputs: no angular velocity", max_min_file("  3   1", {"-2.4", "-1.5", "-0.2", "-0.2"},
                                                           {"2.4", "1.5", "0.2", "0.2"}),
         3, 0, theta_dot_problem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new console for each case keeps a message shown by an earlier case from satisfying a
        // later one.
        Session s;
        ScratchDir dir;
        if (!c.file.empty())
            dir.write("MM.TRN", c.file);
        ff_setup_rec setup = broom_setup();
        setup.no_of_inputs = c.inputs;
        set_name(setup.training_file_name, "MM.TRN");
        s->keys("   ");
        // Cleared so that bounds left by the previous case cannot pass for freshly loaded ones.
        g_min_state = g_max_state = {};
        training_set_rec ts{};
        EXPECT_EQ(load_max_min_data(setup, &g_min_state, &g_max_state, &ts), c.result);
        // Runs after failed loads too, which is why the record starts out zeroed.
        free_training_pointers(&ts);
        // Both messages are checked in each case, so the wrong one appearing also fails. The
        // comparison is between pointers, which works because the table uses these same two
        // constants, and nullptr equals neither.
        for (const char* m : {x_dot_problem, theta_dot_problem})
            EXPECT_EQ(s->shown_anywhere(m), c.message == m) << m;
        if (c.result != 1)
            continue;
        // The file ends at its training data heading, so a good load counts no items.
        EXPECT_TRUE(s->shown_anywhere("0 training items processed."));
        const broom_state_rec lo = g_min_state;
        const broom_state_rec hi = g_max_state;
        EXPECT_EQ(lo.x, x_pos_min);
        EXPECT_EQ(lo.x_dot, -1.5f);
        EXPECT_EQ(lo.theta, theta_low_lim);
        EXPECT_EQ(lo.theta_dot, -2.0f);
        EXPECT_EQ(hi.x, x_pos_max);
        EXPECT_EQ(hi.x_dot, 1.5f);
        EXPECT_EQ(hi.theta, theta_up_lim);
        EXPECT_EQ(hi.theta_dot, 2.0f);
        // Each factor is one over the width of its range: 1.5 - -1.5 gives 1/3, 2 - -2 gives 0.25,
        // and a force from -10 to 10 gives 1/20 = 0.05.
        EXPECT_EQ(x_factor, 1.0f / (x_pos_max - x_pos_min));
        EXPECT_EQ(x_dot_factor, 1.0f / 3.0f);
        EXPECT_EQ(theta_factor, 1.0f / (theta_up_lim - theta_low_lim));
        EXPECT_EQ(theta_dot_factor, 0.25f);
        EXPECT_EQ(force_factor, 0.05f);
    }
}

class NetworkInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_min_state = {x_pos_min, -1.5f, theta_low_lim, -2.0f};
        g_max_state = {x_pos_max, 1.5f, theta_up_lim, 2.0f};
        x_factor = 1.0f / (x_pos_max - x_pos_min);
        x_dot_factor = 1.0f / 3.0f;
        theta_factor = 1.0f / (theta_up_lim - theta_low_lim);
        theta_dot_factor = 0.25f;
        force_factor = 1.0f / (2.0f * force_mag);
    }
};

// An input is (value - min) * factor * range + norm_min, held within the range. A force of -5
// gives 5 * 0.05 * 10 - 5 = -2.5, while -40 stops at -5.
TEST_F(NetworkInput, ScalesIntoTheInputRangeAndClamps)
{
    struct Case {
        const char* what;
        float norm_min, norm_range;
        broom_state_rec state;
        float force;
        float expected[5];
    };
    // About 2.5, being three quarters of the way from -2.4 to 2.4, but computed in float steps
    // because a literal could differ in the last bit.
    const float x_mid = (1.2f - x_pos_min) * x_factor * 10.0f + -5.0f;
    const Case cases[] = {
        {"lower bounds, no force", -5.0f, 10.0f, {x_pos_min, -1.5f, theta_low_lim, -2.0f}, 0.0f, {-5, -5, -5, -5, 0}},
        {"upper bounds, full push", -5.0f, 10.0f, {x_pos_max, 1.5f, theta_up_lim, 2.0f}, 10.0f, {5, 5, 5, 5, 5}},
        {"beyond every bound", -5.0f, 10.0f, {9.0f, -7.0f, 1.0f, -3e38f}, -40.0f, {5, -5, 5, -5, -5}},
        {"in float steps", -5.0f, 10.0f, {1.2f, 0.0f, 0.0f, 1.0f}, -5.0f,
         {x_mid, 0.0f, (0.0f - theta_low_lim) * theta_factor * 10.0f + -5.0f, 2.5f, -2.5f}},
        {"zero input range", 0.0f, 0.0f, {1.0f, 1.0f, 0.1f, 1.0f}, 3.0f, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ff_setup_rec setup = broom_setup();
        setup.norm_in_min = c.norm_min;
        setup.norm_in_range = c.norm_range;
        f_vector in = allocate_f_vector(1, 6);
        get_network_input(setup, c.force, c.state, g_min_state, in);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(in[i], c.expected[i - 1]) << "input " << i;
        free_f_vector(in, 1);
    }
}

// Pins fused multiply-adds (a -march build that contracts x * f * rg + lo) changing the inputs' bits.
TEST_F(NetworkInput, RoundsEachProductAndSumOnItsOwn)
{
    struct Case {
        broom_state_rec state;
        float force;
        float expected[5];  // from a build without fused multiply-adds
    };
    const Case cases[] = {
        {{0.7318f, -0.4127f, 0.0531f, 1.3377f}, 3.3f,
         {0x1.864b2p+0f, -0x1.602ba8p+0f, 0x1.4495ap+0f, 0x1.ac106p+1f, 0x1.a66668p+0f}},
        {{-1.9113f, 1.0429f, -0.1736f, -0.6181f}, -7.1f,
         {-0x1.fdae12p+1f, 0x1.bcf88p+1f, -0x1.094a94p+2f, -0x1.8b958p+0f, -0x1.c66666p+1f}},
        {{2.0627f, 0.2763f, 0.1187f, -1.7402f}, 0.9f,
         {0x1.1306dp+2f, 0x1.d78d6p-1f, 0x1.6ac9f8p+1f, -0x1.166e98p+2f, 0x1.ccccep-2f}},
    };
    const ff_setup_rec setup = broom_setup();
    f_vector in = allocate_f_vector(1, 5);
    for (const Case& c : cases) {
        get_network_input(setup, c.force, c.state, g_min_state, in);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(in[i]), std::bit_cast<uint32_t>(c.expected[i - 1]))
                << "state x " << c.state.x << ", input " << i << ": " << std::hexfloat << in[i];
    }
    free_f_vector(in, 1);
}

// The input count decides how far the vector is written. With three inputs the force in element 5
// is left out as well; with seven, the elements past the force receive the lower end of the range,
// -5.
TEST_F(NetworkInput, FillsOnlyTheInputsOfTheSetup)
{
    // Lies outside the -5 to 5 input range, so an element that was not written can be recognised.
    const float sentinel = 123.0f;
    struct Case {
        int16_t inputs;
        float expected[8];  // elements 1..8 afterwards
    };
    const Case cases[] = {
        {3, {-5, -5, -5, sentinel, sentinel, sentinel, sentinel, sentinel}},
        {7, {-5, -5, -5, -5, 0, -5, -5, sentinel}},
    };
    for (const Case& c : cases) {
        ff_setup_rec setup = broom_setup();
        setup.no_of_inputs = c.inputs;
        f_vector in = allocate_f_vector(1, 8);
        for (int i = 1; i <= 8; ++i)
            in[i] = sentinel;
        get_network_input(setup, 0.0f, g_min_state, g_min_state, in);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(in[i], c.expected[i - 1]) << c.inputs << " inputs, element " << i;
        free_f_vector(in, 1);
    }
}

// Replaying from seed 77 must end in the same generator state, which shows that the function makes
// four draws and does not reseed.
TEST_F(NetworkInput, RandomStateDrawsInFieldOrderWithoutSeeding)
{
    rt::srand(77);
    const broom_state_rec s = get_random_broom_state(g_max_state, g_min_state);
    const uint32_t after = rt::rand_state();
    rt::srand(77);
    // A braced list is evaluated from left to right, so r[0] to r[3] hold the draws in sequence.
    const float r[4] = {frand(), frand(), frand(), frand()};
    EXPECT_EQ(rt::rand_state(), after) << "four draws";
    EXPECT_EQ(s.x, x_pos_min + r[0] * (x_pos_max - x_pos_min));
    EXPECT_EQ(s.x_dot, -1.5f + r[1] * 3.0f);
    EXPECT_EQ(s.theta, theta_low_lim + r[2] * (theta_up_lim - theta_low_lim));
    EXPECT_EQ(s.theta_dot, -2.0f + r[3] * 4.0f);
}
