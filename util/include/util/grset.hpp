// The graph window of the graphics programs: its record, layout, axes and point plotting.
#pragma once
#include <cstddef>
#include <cstdint>

#include "util/types.hpp"

// The plotting window of the graphics programs: a square area of the screen
// with a border onto which a world rectangle is mapped. Positions are laid
// out on a virtual 640 x 480 screen and scaled to the mode in use.

#pragma pack(push, 1)
struct graph_setup_rec {
    float x_min;
    float x_max;
    float y_min;
    float y_max;
    int16_t graph_mode;  // highest mode wanted: 0 640x200, 1 640x350, 2 640x480
    boolean scale_from_data;
    boolean label_axes;
    char x_label;
    char y_label;
    int16_t line_color;
    int16_t text_color;
    int16_t background_color;
};
#pragma pack(pop)

static_assert(sizeof(graph_setup_rec) == 30);
static_assert(offsetof(graph_setup_rec, x_min) == 0);
static_assert(offsetof(graph_setup_rec, x_max) == 4);
static_assert(offsetof(graph_setup_rec, y_min) == 8);
static_assert(offsetof(graph_setup_rec, y_max) == 12);
static_assert(offsetof(graph_setup_rec, graph_mode) == 16);
static_assert(offsetof(graph_setup_rec, scale_from_data) == 18);
static_assert(offsetof(graph_setup_rec, label_axes) == 20);
static_assert(offsetof(graph_setup_rec, x_label) == 22);
static_assert(offsetof(graph_setup_rec, y_label) == 23);
static_assert(offsetof(graph_setup_rec, line_color) == 24);
static_assert(offsetof(graph_setup_rec, text_color) == 26);
static_assert(offsetof(graph_setup_rec, background_color) == 28);

extern graph_setup_rec gr_graph_setup;

// Virtual layout (pixels of a 640 x 480 screen).
extern int16_t vstart_col, vend_col, vstart_row, vend_row;
extern int16_t vno_of_cols, vno_of_rows;
extern int16_t viter_col, viter_row_1, viter_row_2, vdone_row;
extern int16_t vx_min_col, vx_max_col, vx_row;
extern int16_t vy_col, vy_max_row, vy_min_row;
extern int16_t vmax_cols, vmax_rows;

// The same layout in pixels of the mode in use, valid after graph_setup.
extern int16_t gr_start_col, gr_end_col, gr_start_row, gr_end_row;
extern int16_t gr_no_of_cols, gr_no_of_rows;
extern int16_t gr_iter_col, gr_iter_row_1, gr_iter_row_2, gr_done_row;
extern int16_t gr_x_min_col, gr_x_max_col, gr_x_row;
extern int16_t gr_y_col, gr_y_max_row, gr_y_min_row;

// The world window in use.
extern float gr_x_min, gr_x_max, gr_y_min, gr_y_max, gr_x_range, gr_y_range;

// Driver and mode of the last start (driver 0 lets the adapter be detected).
extern int16_t graphdriver;
extern int16_t graphmode;

// The smallest box around the points taken in, grown from its first
// values; a NaN coordinate leaves its ranges as they are.
struct xy_range {
    float x_min = 0.0f;
    float x_max = 0.0f;
    float y_min = 0.0f;
    float y_max = 0.0f;

    void take_in(float x, float y);
    // Gives the window these ranges.
    void set_window(graph_setup_rec& g) const;
};

// Sets the window, asks for a key on the text screen and starts graphics:
// 1 when graphics are on, 0 on Esc or when graphics failed (text kept).
int graph_setup(graph_setup_rec g);
void convert_gr_constants();
void draw_border(graph_setup_rec g);
void graph_x_y_labels(graph_setup_rec g);
// Erases the count n - 1 and writes "Iter: " and n.
void graph_iter(graph_setup_rec g, uint32_t n);
// 1 and the pixel when the point lies in the window (edges included);
// 0 and col, row untouched otherwise.
int xy_to_screen_col_row(float x, float y, int16_t* col, int16_t* row);
void xy_to_screen(float x, float y, int16_t color);
