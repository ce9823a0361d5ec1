#include <gtest/gtest.h>

#include <cmath>

#include "broom/brmdyn.hpp"
#include "broom/brmvars.hpp"

namespace {

constexpr broom_state_rec rest{0.0f, 0.0f, 0.0f, 0.0f};

// A value the model gives to the decimals quoted for it.
struct Quoted {
    double value;
    int decimals;
};

void expect_quoted(float got, Quoted want, const char* field)
{
    EXPECT_NEAR(got, want.value, 0.5 * std::pow(10.0, -want.decimals)) << field;
}

TEST(BroomDynamics, RestWithoutForceStaysAtRest)
{
    broom_state_rec s;
    set_broom_at_start_position(&s);
    for (int i = 0; i < 1000; ++i)
        new_broom_state(0.0f, s, &s);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.x_dot, 0.0f);
    EXPECT_EQ(s.theta, 0.0f);
    EXPECT_EQ(s.theta_dot, 0.0f);
}

TEST(BroomDynamics, StepsFromKnownStates)
{
    struct Case {
        const char* what;
        float force;
        broom_state_rec from;
        bool two_steps;  // force_effect rather than new_broom_state
        Quoted x, x_dot, theta, theta_dot;
    };
    const Case cases[] = {
        // A push to the right turns the broom to the left.
        {"push at rest", 10.0f, rest, false, {0.0, 9}, {0.195122, 6}, {0.0, 9}, {-0.292683, 6}},
        // The second, force-free step from an upright broom keeps both velocities.
        {"force effect", 10.0f, rest, true, {0.0039024, 7}, {0.195122, 6}, {-0.0058537, 7}, {-0.292683, 6}},
        // The broom starts to fall to its side and the cart recoils.
        {"leaning, no force", 0.0f, {0.0f, 0.0f, 0.1f, 0.0f}, false, {0.0, 9}, {-0.0014236, 7}, {0.1, 7},
         {0.031476, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        broom_state_rec out{};
        if (c.two_steps)
            force_effect(c.force, c.from, &out);
        else
            new_broom_state(c.force, c.from, &out);
        expect_quoted(out.x, c.x, "x");
        expect_quoted(out.x_dot, c.x_dot, "x_dot");
        expect_quoted(out.theta, c.theta, "theta");
        expect_quoted(out.theta_dot, c.theta_dot, "theta_dot");
    }
    EXPECT_NEAR(f_theta(10.0f, 0.0f, 0.0f), -14.6341f, 0.5e-4);
}

TEST(BroomDynamics, TwentyFiveStepsFollowTheEquationsOfMotion)
{
    // The same equations in double precision: single rounding may move the
    // result a little, a wrong term or sign moves it a lot.
    struct Exact {
        double x, x_dot, theta, theta_dot;
    };
    Exact e{0.5, -1.0, 0.2, 0.3};
    broom_state_rec s{0.5f, -1.0f, 0.2f, 0.3f};
    const double F = 2.0, M = 1.1, MB = 0.1, L = 0.5, G = 9.8, dt = 0.02;
    for (int i = 0; i < 25; ++i) {
        const double sn = std::sin(e.theta), cs = std::cos(e.theta), t = e.theta_dot;
        const double a = (M * G * sn - (MB * L * t * t * sn + F) * cs) / (4.0 / 3.0 * M * L - MB * L * cs * cs);
        const double xa = (F + (t * t * sn - a * cs) * MB * L) / M;
        e = {e.x + dt * e.x_dot, e.x_dot + dt * xa, e.theta + dt * e.theta_dot, e.theta_dot + dt * a};
        new_broom_state(2.0f, s, &s);
    }
    EXPECT_NEAR(s.x, e.x, 1e-4);
    EXPECT_NEAR(s.x_dot, e.x_dot, 1e-4);
    EXPECT_NEAR(s.theta, e.theta, 1e-4);
    EXPECT_NEAR(s.theta_dot, e.theta_dot, 1e-4);
}

TEST(BroomDynamics, ResultMayOverwriteTheState)
{
    broom_state_rec separate{0.3f, 0.1f, -0.4f, 0.7f};
    broom_state_rec same = separate;
    for (int i = 0; i < 50; ++i) {
        broom_state_rec next;
        new_broom_state(3.0f, separate, &next);
        separate = next;
        new_broom_state(3.0f, same, &same);
    }
    EXPECT_EQ(same.x, separate.x);
    EXPECT_EQ(same.x_dot, separate.x_dot);
    EXPECT_EQ(same.theta, separate.theta);
    EXPECT_EQ(same.theta_dot, separate.theta_dot);
}

TEST(BroomDynamics, DenominatorStaysBetweenItsBoundsForEveryAngle)
{
    // Without force and angular velocity f_theta = m g sin / denominator.
    for (float theta = -3.0f; theta <= 3.0f; theta += 0.25f) {
        if (std::fabs(theta) < 0.1f)
            continue;
        const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
        const float denominator = m * g * s / f_theta(0.0f, theta, 0.0f);
        EXPECT_GE(denominator, 0.683f) << theta;
        EXPECT_LE(denominator, 0.734f) << theta;
    }
}

TEST(BroomDynamics, FourThirdsIsTheDecimalNotTheQuotient)
{
    EXPECT_LT(four_thirds, 4.0f / 3.0f);
    EXPECT_EQ(four_thirds, 1.3333333f);
}

}  // namespace
