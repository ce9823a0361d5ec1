/*
 * Checks the arithmetic of the fuzzy engine on small systems built by hand: the degree of a value
 * in a trapezoid, the smallest of a list, and the output of a rule set. A rule fires with the
 * smallest degree among its antecedents, and the output is the average of the rules' output values
 * weighted by those degrees. If no rule fires there is nothing to divide by and the program exits,
 * so that case runs as a death test.
 */
#include "polefuzz/flprcs.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/headless.hpp"

namespace {

TEST(Trapz, MembershipDegreesByShape)
{
    const trapezoid closed = init_trapz(-0.1f, -0.025f, 0.025f, 0.1f, regular);
    const trapezoid rising = init_trapz(0.0f, 0.1f, 0.0f, 0.0f, right);
    const trapezoid falling = init_trapz(-0.1f, 0.0f, 0.0f, 0.0f, left);
    // A shape outside the enumeration has degree 0 everywhere tried, even at x = 0, where these
    // corners would have their peak.
    const trapezoid unknown = init_trapz(-1.0f, 0.0f, 0.0f, 1.0f, static_cast<trapz_type>(3));
    struct Case {
        const char* name;
        const trapezoid& trz;
        float x;
        float expected;
    };
    // On the falling edge of the closed shape, 0.05 gives (0.1 - 0.05) / 0.075 = 0.6667. Shoulders
    // use only a and b: a right one rises from a to b and stays at 1 beyond, a left one is 1 up to
    // a and falls to 0 at b.
    const Case cases[] = {
        {"closed, falling edge", closed, 0.05f, 0.6667f},
        {"closed, top corner", closed, 0.025f, 1.0f},
        {"closed, top", closed, 0.0f, 1.0f},
        {"closed, left foot", closed, -0.1f, 0.0f},
        {"closed, right foot", closed, 0.1f, 0.0f},
        {"closed, rising edge", closed, -0.0625f, 0.5f},
        {"closed, outside", closed, 3.0f, 0.0f},
        {"right shoulder, foot", rising, 0.0f, 0.0f},
        {"right shoulder, edge", rising, 0.05f, 0.5f},
        {"right shoulder, corner", rising, 0.1f, 1.0f},
        {"right shoulder, far", rising, 7.0f, 1.0f},
        {"right shoulder, below", rising, -7.0f, 0.0f},
        {"left shoulder, corner", falling, -0.1f, 1.0f},
        {"left shoulder, far", falling, -5.0f, 1.0f},
        {"left shoulder, edge", falling, -0.05f, 0.5f},
        {"left shoulder, foot", falling, 0.0f, 0.0f},
        {"left shoulder, above", falling, 2.0f, 0.0f},
        {"shape 3, inside", unknown, 0.0f, 0.0f},
        {"shape 3, outside", unknown, -2.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(trapz(c.x, c.trz), c.expected, 1e-4f) << c.name;
}

TEST(Trapz, SlopesByShape)
{
    const trapezoid closed = init_trapz(-1.5f, -0.5f, 0.5f, 1.5f, regular);
    EXPECT_FLOAT_EQ(closed.l_slope, 1.0f);
    EXPECT_FLOAT_EQ(closed.r_slope, -1.0f);
    // An edge's slope is 1 over its width, negative when falling, here -1/3. The flat side of a
    // shoulder has slope 0.
    const trapezoid falling = init_trapz(-3.0f, 0.0f, 0.0f, 0.0f, left);
    EXPECT_EQ(falling.l_slope, 0.0f);
    EXPECT_FLOAT_EQ(falling.r_slope, -1.0f / 3.0f);
    const trapezoid rising = init_trapz(0.0f, 3.0f, 0.0f, 0.0f, right);
    EXPECT_FLOAT_EQ(rising.l_slope, 1.0f / 3.0f);
    EXPECT_EQ(rising.r_slope, 0.0f);
    EXPECT_EQ(rising.tp, right);
}

TEST(MinOf, SmallestOfTheFirstValues)
{
    float values[] = {0.3f, 0.7f, 0.1f};
    EXPECT_EQ(min_of(values, 2), 0.3f);
    EXPECT_EQ(min_of(values, 1), 0.3f);
    // A count of 0 still returns the first value, so the array must never be empty.
    EXPECT_EQ(min_of(values, 0), 0.3f);
    EXPECT_EQ(min_of(values, 3), 0.1f);
}

// One input variable whose three regions fire with fixed degrees at x = 0.
fuzzy_system_rec one_variable_system(rule* rules, int16_t count)
{
    fuzzy_system_rec fz{};
    fz.inp_mem_fns[0][0] = init_trapz(-1.0f, 1.0f, 0.0f, 0.0f, right);   // 0.5 at 0
    fz.inp_mem_fns[0][1] = init_trapz(-1.0f, 0.0f, 1.0f, 2.0f, regular); // 1 at 0
    fz.inp_mem_fns[0][2] = init_trapz(1.0f, 2.0f, 0.0f, 0.0f, right);    // 0 at 0
    // The array stays the caller's and must outlive the returned system, which keeps only the
    // pointer.
    fz.rules = rules;
    fz.no_of_rules = count;
    fz.no_of_inputs = 1;
    fz.output_values[0] = -5.0f;
    fz.output_values[1] = 10.0f;
    return fz;
}

TEST(FuzzySystem, WeightedAverageOfTheRules)
{
    // Zeroed rules have inp_index 0, so their antecedents refer to variable 0.
    rule rules[2] = {};
    rules[0].inp_fuzzy_set[0] = 0;
    rules[0].out_fuzzy_set = 0;
    rules[1].inp_fuzzy_set[0] = 1;
    rules[1].out_fuzzy_set = 1;
    float inputs[] = {0.0f};
    // (0.5 * -5 + 1 * 10) / (0.5 + 1) = 7.5 / 1.5 = 5.
    EXPECT_FLOAT_EQ(fuzzy_system(inputs, one_variable_system(rules, 2)), 5.0f);
}

TEST(FuzzySystem, EqualRulesCountTwiceAndAntecedentsTakeTheMinimum)
{
    rule rules[3] = {};
    // Two antecedents on variable 0: min(0.5, 1) = 0.5, towards -5.
    rules[0].inp_fuzzy_set[0] = 0;
    rules[0].inp_fuzzy_set[1] = 1;
    rules[0].out_fuzzy_set = 0;
    // Twice fully towards 10.
    for (int i = 1; i < 3; ++i) {
        rules[i].inp_fuzzy_set[0] = 1;
        rules[i].inp_fuzzy_set[1] = 1;
        rules[i].out_fuzzy_set = 1;
    }
    fuzzy_system_rec fz = one_variable_system(rules, 3);
    // This counts the antecedents of a rule, not the entries of inputs: both antecedents read
    // inputs[0].
    fz.no_of_inputs = 2;
    float inputs[] = {0.0f};
    EXPECT_FLOAT_EQ(fuzzy_system(inputs, fz), (-2.5f + 20.0f) / 2.5f);
}

// The restore callback takes no arguments, so it reaches the session through this pointer.
con::HeadlessSession* death_session = nullptr;

// Shows, on the way out, what the screen said and whether the key was read.
void report_exit_screen()
{
    std::fprintf(stderr, "[%s] keys left %zu\n", con::row_text(2).c_str(), death_session->input().pending());
}

TEST(FuzzySystemDeathTest, NoRuleFiringEndsTheProgram)
{
    rule rules[1] = {};
    rules[0].inp_fuzzy_set[0] = 2;  // degree 0 at x = 0
    const fuzzy_system_rec fz = one_variable_system(rules, 1);
    float inputs[] = {0.0f};
    // The session is created inside the statement and so belongs to the child process alone. The
    // "x" answers the error's key prompt, and the text that the callback writes to stderr is
    // matched against the pattern, where " +" takes up the blanks that pad the row.
    EXPECT_EXIT(
        {
            con::HeadlessSession s;
            death_session = &s;
            s->keys("x");
            con::at_restore(&report_exit_screen);
            fuzzy_system(inputs, fz);
        },
        testing::ExitedWithCode(1),
        "\\[FLPRCS Error: Sum2 in fuzzy_system is 0\\.  Press key: +\\] keys left 0");
}

}  // namespace
