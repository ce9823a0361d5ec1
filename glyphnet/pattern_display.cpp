/*
 * Draws a pattern as a numbered grid and keeps the editing cursor on it. Drawing and cursor
 * movement share screen_col and screen_row, so a change to the layout there moves both together.
 * The grid bounds come from glyph_grid, which clamps them to what a block can hold.
 */
#include "glyphnet/pattern_display.hpp"

#include "console/console.hpp"
#include "grid.hpp"

namespace {

constexpr int off_char = 176;  // light shade
constexpr int on_char = 178;   // dark shade

void draw_cell(int16_t value)
{
    // Any value but 1 is drawn as off, so the zeros of an unfilled block look the same as -1.
    const int ch = value == 1 ? on_char : off_char;
    con::printf("%c%c", ch, ch);
}

// A cell is two characters wide: grid column 1 starts at screen column 5, column 10 at 23.
int screen_col(int16_t col) { return 2 * col + 3; }
int screen_row(int16_t row) { return row + 7; }

}  // namespace

void display_pattern(const pattern_display_rec* rec, const pattern_rec* pattern, int16_t index)
{
    con::clear();
    con::goto_xy(1, 1);
    con::printf("Input Pattern: ");
    con::printf("Pattern %d of %d", index + 1, rec->no_of_patterns);
    con::goto_xy(1, 3);
    con::printf("   %2d: %c%c    %2d: %c%c", -1, off_char, off_char, 1, on_char, on_char);
    const int16_t rows = glyph_grid::rows(rec);
    const int16_t cols = glyph_grid::cols(rec);
    for (int16_t r = 1; r <= rows; ++r) {
        for (int16_t c = 1; c <= cols; ++c) {
            con::goto_xy(screen_col(c), screen_row(r));
            draw_cell(pattern->cells[cols * (r - 1) + c - 1]);
        }
    }
    for (int16_t r = 1; r <= rows; ++r) {
        con::goto_xy(1, screen_row(r));
        con::printf("%2d", r);
    }
    for (int16_t c = 1; c <= cols; ++c) {
        con::goto_xy(screen_col(c), 6);
        con::printf("%2d", c);
    }
}

void display_pattern_and_message(const pattern_display_rec* rec, const pattern_rec* pattern, int16_t index, int16_t col,
                                 int16_t row)
{
    display_pattern(rec, pattern, index);
    static const char* const help[] = {
        "Arrow keys: Move around pattern.  ",
        "Enter:      Change pattern element.",
        "n:          Create noisy pattern.",
        "q:          Quit editing this pattern.",
    };
    for (int i = 0; i < 4; ++i) {
        con::goto_xy(col, row + i);
        con::put_str(help[i]);
    }
}

void move_to_pos(const pattern_display_rec* rec, int16_t* col, int16_t* row)
{
    const int16_t rows = glyph_grid::rows(rec);
    const int16_t cols = glyph_grid::cols(rec);
    // Columns wrap before rows are clamped. On a grid 10 wide, column 11 of row 3 becomes column 1
    // of row 4; on the last row it stays at column 10.
    if (*col > cols) {
        if (*row < rows) {
            *col = 1;
            ++*row;
        } else {
            *col = cols;
        }
    }
    // The mirror case: column 0 of row 4 becomes column 10 of row 3, and on row 1 it stays at
    // column 1.
    if (*col < 1) {
        if (*row > 1) {
            *col = cols;
            --*row;
        } else {
            *col = 1;
        }
    }
    // Rows do not wrap; moving past the top or bottom edge stays in the same column.
    if (*row > rows)
        *row = rows;
    if (*row < 1)
        *row = 1;
    con::goto_xy(screen_col(*col), screen_row(*row));
}

void update_display_pos(const pattern_display_rec* rec, int16_t value, int16_t* col, int16_t* row, int16_t step)
{
    move_to_pos(rec, col, row);
    draw_cell(value);
    *col = static_cast<int16_t>(*col + step);
    // Drawing leaves the screen cursor behind the cell, so this call is needed even when step is
    // 0.
    move_to_pos(rec, col, row);
}
