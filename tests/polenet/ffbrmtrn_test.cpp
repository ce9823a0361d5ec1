/*
 * Checks the training that learns to predict the angle, first sample by sample and then as a whole
 * run on the scripted console. For the samples, the random generator is wound back and the same
 * draws are repeated by hand to predict inputs and target. For the runs, the fixture supplies a
 * max-min file and file names, and train() queues the keys for the prompts. A pump then plays the
 * user who stops the training, so the length of a run depends on a count of key looks and not on
 * time.
 */
#include <gtest/gtest.h>

#include <string>

#include "broom/brmdyn.hpp"
#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "fixture.hpp"
#include "polenet/ffbrmprc.hpp"
#include "polenet/ffbrmtrn.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"

using namespace polenet_test;

namespace {

const std::string good_file = max_min_file("  5   1", {"-2.4", "-1.5", "-0.2094", "-2.0", "-10.0", "-0.2094"},
                                           {"2.4", "1.5", "0.2094", "2.0", "10.0", "0.2094"});

}  // namespace

// The order of the draws is part of the result: one for the force, then four for the state.
// Swapping them would use up as many numbers but give other samples.
TEST(LookAheadSample, RandomForceThenStateThenTheAngleTwoStepsOn)
{
    // The sample code reads bounds and factors from these globals, so they are set here without
    // loading a file.
    g_min_state = {x_pos_min, -1.5f, theta_low_lim, -2.0f};
    g_max_state = {x_pos_max, 1.5f, theta_up_lim, 2.0f};
    x_factor = 1.0f / 4.8f;
    x_dot_factor = 1.0f / 3.0f;
    theta_factor = 1.0f / (theta_up_lim - theta_low_lim);
    theta_dot_factor = 0.25f;
    force_factor = 0.05f;
    const ff_setup_rec setup = broom_setup();
    f_vector in = allocate_f_vector(1, 6);
    f_vector want_in = allocate_f_vector(1, 6);
    f_vector target = allocate_f_vector(1, 1);
    rt::srand(3);
    bool outside = false;
    for (int16_t item = 1; item <= 200; ++item) {
        const uint32_t state_before = rt::rand_state();
        // The training set is empty because the sample is made from random draws and the dynamics,
        // not from stored items.
        broom_dynamics_input(setup, training_set_rec{}, item, in, target);
        const uint32_t state_after = rt::rand_state();

        rt::srand(0);  // replay from the same state
        // A value read from rand_state also works as a seed that leads back to that state. Seeding
        // with 0 first moves the generator away, so the assertion below proves the return.
        rt::srand(state_before);
        ASSERT_EQ(rt::rand_state(), state_before);
        // Maps a draw of 0 to -force_mag and a draw of 0.5 to no force.
        const float f = force_mag * (2.0f * frand() - 1.0f);
        const broom_state_rec s = get_random_broom_state(g_max_state, g_min_state);
        broom_state_rec e;
        force_effect(f, s, &e);
        get_network_input(setup, f, s, g_min_state, want_in);
        ASSERT_EQ(rt::rand_state(), state_after) << "five draws";
        for (int i = 1; i <= 5; ++i)
            ASSERT_EQ(in[i], want_in[i]) << "item " << item << " input " << i;
        // The target is scaled so that the lower angle limit gives 0 and the upper one gives 1,
        // without clamping. An end angle past the upper limit gives more than 1.
        const float want = (e.theta - g_min_state.theta) * theta_factor;
        ASSERT_EQ(target[1], want) << "item " << item;
        // Remembers whether any of the 200 samples left the range; without one, the lack of
        // clamping would go untested.
        outside = outside || want < 0.0f || want > 1.0f;
    }
    EXPECT_TRUE(outside) << "some targets pass the angle range and stay unclamped";
    free_f_vector(target, 1);
    free_f_vector(want_in, 1);
    free_f_vector(in, 1);
}

// Training on the headless console: once the scripted keys are read, the
// pump presses a key at the stop_after-th look for one and at every wait
// after it.
class LookAheadTraining : public ::testing::Test {
protected:
    void SetUp() override
    {
        current = this;
        setup = broom_setup();
        set_name(setup.training_file_name, "MM.TRN");
        set_name(setup.out_weights_file_name, "A.WTS");
        dir.write("MM.TRN", good_file);
    }
    // Removes the pump even when a test ends early, since the callback would otherwise reach a
    // fixture that no longer exists.
    void TearDown() override
    {
        con::set_input_pump(nullptr);
        current = nullptr;
    }

    // The console takes a plain function, so the pump finds the fixture through the static pointer
    // that SetUp fills.
    static void pump()
    {
        LookAheadTraining& t = *current;
        // Looks are not counted while scripted keys remain, so the count begins after the last
        // prompt that has a key.
        if (t.s->pending() > 0)
            return;
        if (++t.looks >= t.stop_after) {
            // Taken before the key goes in, so the training screen is on record while it is still
            // running.
            t.s->snapshot();
            con::push_key(' ', con::scan::space);
        }
    }

    // Cases that must end before training pass false for pumped, so that an unexpected wait is not
    // quietly answered by the pump.
    void train(const std::string& keys, bool pumped = true)
    {
        s->keys(keys);
        looks = 0;
        if (pumped)
            con::set_input_pump(&LookAheadTraining::pump);
        train_look_ahead_network(setup);
        con::set_input_pump(nullptr);
    }

    static inline LookAheadTraining* current = nullptr;
    Session s;
    ScratchDir dir;
    ff_setup_rec setup;
    int stop_after = 5;
    int looks = 0;
};

// Stopping at the fifth look leaves four completed iterations. The first run needs two keys, for
// the warning and for the reader's prompt; the second starts from a weights file, gets no warning
// and needs one.
TEST_F(LookAheadTraining, AKeyStopsItAndTheWeightsAreSaved)
{
    train("  ");
    EXPECT_TRUE(s->shown(1, 1, "Look-Ahead Neural Net Backpropagation Training Procedure"));
    EXPECT_TRUE(s->shown_anywhere("Input weights file will not be used."));
    EXPECT_TRUE(s->shown_anywhere("File A.WTS will be created/overwritten with new weights."));
    EXPECT_TRUE(s->shown_anywhere("If this is not OK, press ESC; press any other key to continue: "));
    EXPECT_TRUE(s->shown_anywhere("Total number of iterations used: 4"));
    EXPECT_TRUE(s->shown_anywhere("High water mark:"));
    const auto lines = text_lines(dir.read("A.WTS"));
    ASSERT_FALSE(lines.empty());
    // The header holds 5 inputs, 20 hidden nodes and 1 output, then the input minimum of -5, and
    // ends with 1 for a sigmoid output.
    EXPECT_EQ(lines[0], "  5   20    1  -5.0000   0.0500  1");

    // From that file: no warning, and the output file is written all the same.
    setup.in_weights_from_file = 1;
    set_name(setup.in_weights_file_name, "A.WTS");
    set_name(setup.out_weights_file_name, "B.WTS");
    // Drops the screens recorded in the first run; its warning would otherwise still be found
    // below.
    s->waits.clear();
    train(" ");
    EXPECT_FALSE(s->shown_anywhere("Input weights file will not be used."));
    EXPECT_TRUE(s->shown_anywhere("Total number of iterations used: 4"));
    EXPECT_EQ(text_lines(dir.read("B.WTS")).at(0), lines[0]);
}

TEST_F(LookAheadTraining, StopsBeforeTrainingWhenSomethingIsMissing)
{
    struct Case {
        const char* what;
        const char* out_name;
        const char* max_min_name;
        boolean from_file;
        std::string keys;
        const char* shown;
    };
    const Case cases[] = {
        {"blank output name", "", "MM.TRN", 0, " ", "Output weights file name is blank."},
        {"Esc at the warning", "A.WTS", "MM.TRN", 0, "\x1b", "If this is not OK, press ESC"},
        {"no max-min file", "A.WTS", "NONE.TRN", 0, "  ", "NONE.TRN"},
        {"no input weights file", "A.WTS", "MM.TRN", 1, "  ", "Problem opening input file NONE.WTS."},
    };
    // Setup, console and directory are shared, so each case sets every field it depends on and
    // clears the recorded screens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_name(setup.out_weights_file_name, c.out_name);
        set_name(setup.training_file_name, c.max_min_name);
        // Set in every case but read in the last one alone, where from_file is 1.
        set_name(setup.in_weights_file_name, "NONE.WTS");
        setup.in_weights_from_file = c.from_file;
        s->waits.clear();
        train(c.keys, false);
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_TRUE(s->shown_anywhere(c.shown));
        EXPECT_FALSE(s->shown_anywhere("Iteration:"));
        // No case may leave weights behind, even where A.WTS is a valid output name.
        EXPECT_TRUE(dir.read("A.WTS").empty());
    }
}
