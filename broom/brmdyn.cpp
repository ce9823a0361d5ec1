/*
 * Advances the cart and broom by one step of dt. f_theta gives the broom's angular acceleration,
 * which f_x needs for the cart's, so new_broom_state calls them in that order; force_effect chains
 * two such steps.
 */
#include "broom/brmdyn.hpp"

#include <cmath>

#include "broom/brmvars.hpp"

namespace {

constexpr float dt = 0.02f;  // seconds per step

// The model's trigonometry: double precision from the single angle, then
// rounded to single before use.
float sin_f(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cos_f(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

}  // namespace

float f_theta(float force, float theta, float theta_dot)
{
    const float s = sin_f(theta);
    const float c = cos_f(theta);
    const float t = theta_dot;
    // Upright and at rest, s is 0 and c is 1, which leaves -force: a push to the right tips the
    // broom to the left.
    const float numerator = m * g * s - (mb * l * t * t * s + force) * c;
    const float denominator = four_thirds * m * l - mb * l * c * c;
    return numerator / denominator;
}

float f_x(float force, float theta, float theta_dot, float theta_ddot)
{
    const float s = sin_f(theta);
    const float c = cos_f(theta);
    const float t = theta_dot;
    const float bracket = (t * t * s - theta_ddot * c) * (mb * l);
    return (force + bracket) / m;
}

void new_broom_state(float force, broom_state_rec state, broom_state_rec* next)
{
    // state is a copy, so next may alias the caller's variable.
    const float a = f_theta(force, state.theta, state.theta_dot);
    broom_state_rec out;
    // Positions move with the old velocities, so from rest a force changes only the velocities in
    // the first step and reaches the positions in the second.
    out.theta = dt * state.theta_dot + state.theta;
    out.theta_dot = dt * a + state.theta_dot;
    out.x = dt * state.x_dot + state.x;
    out.x_dot = f_x(force, state.theta, state.theta_dot, a) * dt + state.x_dot;
    *next = out;
}

void force_effect(float force, broom_state_rec state, broom_state_rec* result)
{
    broom_state_rec s1;
    new_broom_state(force, state, &s1);
    new_broom_state(0.0f, s1, result);
}

void set_broom_at_start_position(broom_state_rec* state) { *state = {0.0f, 0.0f, 0.0f, 0.0f}; }
