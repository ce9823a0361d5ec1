// Drawing a pattern on the text screen and moving the editing cursor over its grid.
#pragma once
#include <cstdint>

#include "glyphnet/patterns.hpp"

// Clears the screen and draws the pattern: caption, legend, grid, numbers.
void display_pattern(const pattern_display_rec* rec, const pattern_rec* pattern, int16_t index);
// display_pattern plus the four help lines of the cell editor from col, row.
void display_pattern_and_message(const pattern_display_rec* rec, const pattern_rec* pattern, int16_t index, int16_t col,
                                 int16_t row);
// Brings the editing position (grid column and row, from 1) back onto the
// grid, wrapping columns over row ends, and puts the cursor on its cell.
void move_to_pos(const pattern_display_rec* rec, int16_t* col, int16_t* row);
// Draws the cell at the position with value, then moves step cells on.
void update_display_pos(const pattern_display_rec* rec, int16_t value, int16_t* col, int16_t* row, int16_t step);
