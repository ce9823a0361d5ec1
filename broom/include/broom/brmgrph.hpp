// Drawing the cart-and-broom screen: pixel layout, colours, cart, broom and force gauge.
#pragma once
#include <cstdint>

// The simulation screen: a framed cart window with cart, wheels, pivot and
// broom, a force gauge below it and an iteration counter. Frames are drawn
// on the hidden page and then shown.

// Pixel layout, set by set_pixel_positions once per game. Window-relative
// values are marked; the rest are screen coordinates or sizes.
extern int16_t screen_max_cols, screen_max_rows;
extern int16_t window_left, window_right, window_top, window_bottom;
extern int16_t window_width, window_ht;
extern int16_t cart_half_width, half_wheelbase, wheel_radius, broom_half_width, broom_length_h;  // window
extern int16_t cart_ht, axle_ht, pivot_ht, broom_length_v;                                        // window
extern int16_t cart_top, cart_bottom, pivot_top, pivot_bottom;                                    // window
extern int16_t f_thrm_width, f_thrm_half_width, f_thrm_ht;
extern int16_t f_thrm_left, f_thrm_right, f_thrm_top, f_thrm_bottom;
extern int16_t f_zero_pos;

// Colour numbers, set by set_video_mode_and_colors.
extern int16_t border_color, cart_color, wheel_color, broom_color, pivot_color, pivot_pt_color;
extern int16_t f_thrm_back_color, f_thrm_fore_color, text_color;

// Driver 1: the two-colour 640 x 200 mode; drivers 3 and 9: the 16-colour
// 640 x 350 mode with two pages; others keep *mode. Switches to the mode,
// stores it through mode and sets the colours.
void set_video_mode_and_colors(int16_t driver, int16_t* mode);
// Every drawing colour but the border and the gauge background.
void set_cga_color(int16_t color);
// The layout for the current mode (graphics must be on).
void set_pixel_positions();

// The cart's centre column in the window; positions beyond the track stay
// at its ends.
int16_t x_to_window_h_pos(float x);

void draw_window_border();
void draw_cart_body(int16_t h);
void draw_wheels(int16_t h);
void draw_pivot(int16_t h);
void draw_broom(int16_t h, float theta);
void draw_cart_window(float x, float theta);
// A point of the broom's frame (u across, -1..1; v up from the pivot, 0..1)
// in window pixels for a cart at column h.
void broom_xy_to_screen(float u, float v, int16_t h, int16_t* col, int16_t* row);
// One filled cell per tenth of full, growing from the zero mark.
void draw_force_thrm(float force, float full);

// One whole frame, drawn on the hidden page and then shown: page 0 first,
// then 1, 0 ... *page starts at 0 for a game and grows by one per frame.
void write_brm_graph_screen(float x, float theta, float force, int16_t iteration, int16_t* page);
// A line of text that every following frame shows above the cart window;
// nullptr or "" for none.
void set_frame_note(const char* text);
