// Fixed numbers of the cart-and-broom model: track bounds, masses, gravity, screen inches.
#pragma once

// Constants of the cart-and-broom model, its bounds and the inch layout of
// the simulation screen. All single precision: the model's arithmetic is.

// Model and bounds.
inline constexpr float x_pos_min = -2.4f;       // metres, left end of the track
inline constexpr float x_pos_max = 2.4f;        // metres, right end of the track
inline constexpr float theta_low_lim = -0.2094f;  // radians
inline constexpr float theta_up_lim = 0.2094f;    // radians
inline constexpr float force_mag = 10.0f;       // newtons, force scale
inline constexpr float l = 0.5f;                // metres, half the broom's length
inline constexpr float m = 1.1f;                // kg, cart and broom together
inline constexpr float mb = 0.1f;               // kg, broom
inline constexpr float g = 9.8f;                // m/s^2
// Deliberately the decimal, not 4.0f / 3.0f: the two singles differ.
inline constexpr float four_thirds = 1.3333333f;

// Inch layout on a nominal 10 x 7 inch screen.
inline constexpr float screen_width_in = 10.0f;      // inches
inline constexpr float screen_height_in = 7.0f;      // inches
inline constexpr float window_left_in = 3.6f;        // inches
inline constexpr float window_right_in = 8.6f;       // inches
inline constexpr float window_top_in = 1.8f;         // inches
inline constexpr float window_bottom_in = 5.3f;      // inches
inline constexpr float cart_half_width_in = 0.5f;    // inches
inline constexpr float half_wheelbase_in = 0.265625f;  // inches
inline constexpr float cart_ht_in = 0.4f;            // inches
inline constexpr float axle_ht_in = 0.16f;           // inches, above the window's bottom
inline constexpr float wheel_radius_in = 0.125f;     // inches
inline constexpr float pivot_ht_in = 0.1f;           // inches
inline constexpr float f_thrm_ht_in = 0.3125f;       // inches
inline constexpr float broom_half_width_in = 0.078125f;  // inches
inline constexpr float broom_length_in = 2.0f;       // inches
// Radians at the pivot, and fractions of the broom's length across it.
inline constexpr float broom_half_angle = 0.04f;
