// The cart-and-broom physics: the broom's state and its step under a force on the cart.
#pragma once

// The cart-and-broom model: one forward-Euler step of 0.02 s under a
// horizontal force on the cart. A positive force pushes the cart to the
// right; a positive angle leans the broom to the right.

struct broom_state_rec {
    float x;          // metres from the middle of the track
    float x_dot;      // m/s
    float theta;      // radians from the vertical
    float theta_dot;  // rad/s
};

// Angular acceleration of the broom, rad/s^2.
float f_theta(float force, float theta, float theta_dot);
// Acceleration of the cart, m/s^2, given the angular acceleration.
float f_x(float force, float theta, float theta_dot, float theta_ddot);
// next may point at the caller's state variable.
void new_broom_state(float force, broom_state_rec state, broom_state_rec* next);
// The state two steps on, the force acting during the first only.
void force_effect(float force, broom_state_rec state, broom_state_rec* result);
// Cart in the middle at rest, broom upright and still.
void set_broom_at_start_position(broom_state_rec* state);
