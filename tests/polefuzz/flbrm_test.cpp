/*
 * Tests the fuzzy broom controller at three levels: the tables that init_flbrm_fuzzy_system
 * builds, the output and force computed from them for single states, and complete runs of
 * run_fuzzy_logic_controller. The first fixture owns its fuzzy system, while the other two work on
 * the globals g_brm_setup and g_fuzzy_system and reset them in SetUp. In the complete runs a
 * static input pump reaches the fixture through current and supplies the keys that end the game,
 * so current must be set for as long as the pump is installed.
 */
#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "setup_records/brmsetvr.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "polefuzz/flbinit.hpp"
#include "polefuzz/flbrmbal.hpp"
#include "polefuzz/flprcs.hpp"

namespace {

class BroomFuzzySystem : public ::testing::Test {
protected:
    void SetUp() override { init_flbrm_fuzzy_system(&fz); }
    void TearDown() override { free_fuzzy_rules(&fz); }
    fuzzy_system_rec fz{};
};

TEST_F(BroomFuzzySystem, SizesOutputsAndOwnership)
{
    // The unary plus passes a promoted value instead of a reference to the field.
    EXPECT_EQ(+fz.no_of_inputs, 2);
    EXPECT_EQ(+fz.no_of_inp_regions, 3);
    EXPECT_EQ(+fz.no_of_rules, 18);
    EXPECT_EQ(+fz.no_of_outputs, 5);
    EXPECT_NE(+fz.allocated, 0);
    const float outputs[5] = {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fz.output_values[i], outputs[i]) << i;
}

TEST_F(BroomFuzzySystem, RulesFollowTheTwoTables)
{
    // Output index by rule number: angle rules 0-8, then position rules.
    const int16_t expected_out[18] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 4, 2, 2, 2, 2, 2, 2, 2, 0};
    for (int i = 0; i < 18; ++i) {
        const rule& r = fz.rules[i];
        const int16_t first = i < 9 ? 0 : 2;
        // Rules run row by row through a 3 by 3 table for each pair of inputs. Rule 14 is cell 5,
        // so it pairs set 1 of input 2 with set 2 of input 3.
        const int cell = i % 9;
        EXPECT_EQ(r.inp_index[0], first) << i;
        EXPECT_EQ(r.inp_index[1], first + 1) << i;
        EXPECT_EQ(r.inp_fuzzy_set[0], cell / 3) << i;
        EXPECT_EQ(r.inp_fuzzy_set[1], cell % 3) << i;
        EXPECT_EQ(r.out_fuzzy_set, expected_out[i]) << i;
    }
}

TEST_F(BroomFuzzySystem, MembershipFunctionsOfTheFourVariables)
{
    struct Case {
        int variable, region;
        trapz_type shape;
        float a, b, c, d;
    };
    // The left and right shapes use just a and b as the ends of their slope; the zeros for c and d
    // are filler. Regular shapes use the four corners.
    const Case cases[] = {
        {0, 0, left, -0.1f, 0.0f, 0.0f, 0.0f},
        {0, 1, regular, -0.1f, -0.025f, 0.025f, 0.1f},
        {0, 2, right, 0.0f, 0.1f, 0.0f, 0.0f},
        {1, 0, left, -0.1f, 0.0f, 0.0f, 0.0f},
        {1, 1, regular, -0.15f, -0.025f, 0.025f, 0.15f},
        {1, 2, right, 0.0f, 0.1f, 0.0f, 0.0f},
        {2, 0, left, -1.5f, -0.5f, 0.0f, 0.0f},
        {2, 1, regular, -1.5f, -0.5f, 0.5f, 1.5f},
        {2, 2, right, 0.5f, 1.5f, 0.0f, 0.0f},
        {3, 0, left, -3.0f, 0.0f, 0.0f, 0.0f},
        {3, 1, regular, -1.5f, -0.5f, 0.5f, 1.5f},
        {3, 2, right, 0.0f, 3.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const trapezoid& t = fz.inp_mem_fns[c.variable][c.region];
        // Built by the same function, so the slopes can be compared exactly without repeating
        // their formula here.
        const trapezoid want = init_trapz(c.a, c.b, c.c, c.d, c.shape);
        SCOPED_TRACE(testing::Message() << "variable " << c.variable << " region " << c.region);
        EXPECT_EQ(t.tp, want.tp);
        EXPECT_EQ(t.a, want.a);
        EXPECT_EQ(t.b, want.b);
        EXPECT_EQ(t.c, want.c);
        EXPECT_EQ(t.d, want.d);
        EXPECT_EQ(t.l_slope, want.l_slope);
        EXPECT_EQ(t.r_slope, want.r_slope);
    }
}

// The controller reads the program's globals: the defaults of main.
class Controller : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialize_brm_setup(&g_brm_setup);
        // Set after the general defaults, so the threshold is 0.5 whatever they put there.
        g_brm_setup.zero_theta_tolerance = 0.5f;
        init_flbrm_fuzzy_system(&g_fuzzy_system);
    }
    void TearDown() override { free_fuzzy_rules(&g_fuzzy_system); }
};

TEST_F(Controller, FuzzyOutputChoosesTheDirectionThresholdTheDeadZone)
{
    struct Case {
        const char* name;
        broom_state_rec state;  // x, x_dot, theta, theta_dot
        float output;
        float force;
    };
    // A rule weighs as much as the smaller of its two memberships, and the output is the weighted
    // mean. At theta 0.05 the middle set gives 0.6667 and the right set 0.5, while the position
    // rule for the centre weighs 1: 5 * 0.5 / (0.6667 + 0.5 + 1) = 1.1538. That exceeds 0.5, so
    // the push is +3. At theta 0.01 the output 0.2381 stays below the threshold and gives no push.
    const Case cases[] = {
        {"at rest", {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {"leaning right", {0.0f, 0.0f, 0.05f, 0.0f}, 1.1538f, 3.0f},
        {"leaning slightly", {0.0f, 0.0f, 0.01f, 0.0f}, 0.2381f, 0.0f},
        {"leaning far right", {0.0f, 0.0f, 0.2f, 0.0f}, 2.5f, 3.0f},
        {"leaning and turning left", {0.0f, 0.0f, -0.05f, -0.05f}, -3.1579f, -3.0f},
        {"cart running off right", {2.0f, 3.0f, 0.0f, 0.0f}, -5.0f, -3.0f},
    };
    for (const Case& c : cases) {
        // The fuzzy system takes the angle pair first, whereas the state record starts with the
        // cart's position.
        float inputs[4] = {c.state.theta, c.state.theta_dot, c.state.x, c.state.x_dot};
        // The expected outputs are rounded to four places, hence the tolerance. The force is a
        // fixed step with a sign and is compared exactly.
        EXPECT_NEAR(fuzzy_system(inputs, g_fuzzy_system), c.output, 1e-4f) << c.name;
        EXPECT_EQ(fuzzy_logic_force(c.state), c.force) << c.name;
    }
}

TEST_F(Controller, ThresholdZeroPushesUnlessTheOutputIsExactlyZero)
{
    // The lean of 0.01 that gave no push at threshold 0.5 now gives the full 3, since 0.2381 is
    // above 0.
    g_brm_setup.zero_theta_tolerance = 0.0f;
    EXPECT_EQ(fuzzy_logic_force({0.0f, 0.0f, 0.01f, 0.0f}), 3.0f);
    EXPECT_EQ(fuzzy_logic_force({0.0f, 0.0f, -0.01f, 0.0f}), -3.0f);
    EXPECT_EQ(fuzzy_logic_force({0.0f, 0.0f, 0.0f, 0.0f}), 0.0f);
}

// A run of the Run command on the headless console and graphics. A pump
// stands in for the user during the games: Esc and 'n' once the loop has
// polled the keyboard in vain stop_after times, and 'n' as soon as the
// program waits at the game-over prompt (the only waits that advance the
// simulated clock after the 100 ms opening pause).
class FuzzyRun : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds opening_pause{100};

    void SetUp() override
    {
        // The pump is a plain function without a context argument, so it finds the fixture here.
        current = this;
        gfx::use_headless();
        initialize_brm_setup(&g_brm_setup);
        g_brm_setup.zero_theta_tolerance = 0.5f;
        // Cleared so that a run cancelled before the build can be recognized by a null rules
        // pointer.
        g_fuzzy_system = {};
    }
    void TearDown() override
    {
        // The pump goes first because it dereferences current.
        con::set_input_pump(nullptr);
        current = nullptr;
    }

    static void pump()
    {
        FuzzyRun& t = *current;
        // Nothing before both start keys are read (the poll count of the
        // previous run still stands until then).
        if (t.answered || t.session->pending() > 0)
            return;
        // The game loop is polling without finding a key. Esc ends the game and 'n' answers the
        // prompt that follows; answered keeps later calls from pushing more keys.
        if (t.session->polls_without_input() >= t.stop_after) {
            t.clock_at_esc = t.session->elapsed() - t.clock_at_start;
            con::push_key(27, con::scan::esc);
            con::push_key('n', 0);
            // The clock has passed the opening pause, so the game ended by itself and just the
            // prompt needs an answer.
            t.answered = true;
        } else if (t.session->elapsed() - t.clock_at_start > opening_pause) {
            con::push_key('n', 0);
            t.answered = true;
        }
    }

    void run(const tbrm_setup_rec& setup)
    {
        session->keys("\r\r");
        // Reset here because one test calls run() several times in the same session.
        answered = false;
        // The session's clock keeps counting across runs, so the pump measures from this mark,
        // which must be taken before it is installed.
        clock_at_start = session->elapsed();
        con::set_input_pump(&FuzzyRun::pump);
        run_fuzzy_logic_controller(setup);
    }

    static inline FuzzyRun* current = nullptr;
    con::HeadlessSession session;
    int stop_after = 2000;
    bool answered = false;
    std::chrono::milliseconds clock_at_start{0};
    // Stays -1 when the pump never had to send Esc, which tells a game that ended at a bound from
    // one that was stopped.
    std::chrono::milliseconds clock_at_esc{-1};
};

TEST_F(FuzzyRun, KeepsTheBroomUpUntilEsc)
{
    run(g_brm_setup);
    ASSERT_TRUE(answered);
    // Esc came with the clock still at the opening pause: 2000 passes of
    // the loop ran without the game ending at a bound.
    EXPECT_EQ(clock_at_esc, opening_pause);
    EXPECT_EQ(session->pending(), 0u);
    // Both pushed keys must have been read, or the next prompt of the program would take the
    // leftover.
    EXPECT_FALSE(con::key_waiting());
    EXPECT_EQ(+g_fuzzy_system.allocated, 0);
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1);  // graphics closed
    EXPECT_EQ(con::row_text(1).find_first_not_of(' '), std::string::npos);
}

TEST_F(FuzzyRun, EscAtThePromptBuildsNothingAndStartsNoGraphics)
{
    session->keys("\x1b");
    // Called directly, without the pump: the scripted Esc is the whole input.
    run_fuzzy_logic_controller(g_brm_setup);
    // An rfind from position 0 that returns 0 means the row starts with this text.
    EXPECT_EQ(con::row_text(5).rfind("Fuzzy Logic Broom Balancing Controller Program", 0), 0u);
    EXPECT_EQ(con::row_text(7).rfind("Press any key to start (esc to cancel): ", 0), 0u);
    // cell counts rows from 0 and row_text from 1, so this is the title in row 5. The mask keeps
    // the foreground colour.
    EXPECT_EQ(con::cell(0, 4).attr & 0x0f, con::yellow);
    EXPECT_EQ(g_fuzzy_system.rules, nullptr);
    EXPECT_EQ(+g_fuzzy_system.allocated, 0);
    EXPECT_EQ(session->pending(), 0u);
}

TEST_F(FuzzyRun, SetupsOfAnySizeEndTheGameAtItsBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        tbrm_setup_rec setup;
    };
    const Case cases[] = {
        {"NaN opening push", {nan, 3.0f, 5.0f, 0.5f}},
        {"huge forces", {3e38f, 3e38f, 3e38f, 0.5f}},
        {"infinite system force", {5.0f, inf, 5.0f, 0.5f}},
        {"NaN threshold", {5.0f, 3.0f, 5.0f, nan}},
        {"huge threshold", {5.0f, 3.0f, 5.0f, 3e38f}},
        {"NaN everywhere", {nan, nan, nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The global is set along with the argument, because the force calculation reads its
        // threshold and step from g_brm_setup.
        g_brm_setup = c.setup;
        run(c.setup);
        // Either branch of the pump will do: the game may end at a bound or be stopped after the
        // polls.
        EXPECT_TRUE(answered);
        EXPECT_EQ(session->pending(), 0u);
        EXPECT_FALSE(con::key_waiting());
        EXPECT_EQ(+g_fuzzy_system.allocated, 0);
    }
}

}  // namespace
