/*
 * Edits single patterns by keyboard and manages a buffer of them through a file menu. edit_pattern
 * is the core: it holds the grid position, applies each key and has move_to_pos correct the
 * position before the next one. New patterns are switched off cell by cell and then go through the
 * same editor. Changes go straight into the caller's pattern, so leaving the editor with Esc does
 * not undo them, and saving is left to the caller.
 */
#include "glyphnet/pattern_editor.hpp"

#include <array>
#include <cstdio>

#include "console/console.hpp"
#include "console/input.hpp"
#include "glyphnet/pattern_display.hpp"
#include "grid.hpp"
#include "prompts.hpp"
#include "util/prcs.hpp"

namespace {

constexpr int16_t help_col = 20;
constexpr int16_t help_row = 21;

// The cell under the editing position; the position is always on the grid,
// and the grid within a block.
int16_t& cell_at(const pattern_display_rec* rec, pattern_rec* pattern, int16_t col, int16_t row)
{
    // Rows follow one another, as in display_pattern: with 10 columns, row 3, column 4 is
    // cells[23]. Both must use the same clamped column count.
    return pattern->cells[glyph_grid::cols(rec) * (row - 1) + col - 1];
}

void show_file_menu()
{
    con::clear();
    con::set_cursor(con::CursorShape::block);
    con::goto_xy(18, 3);
    con::put_str("a: Append a new pattern to this file.");
    con::goto_xy(18, 4);
    con::put_str("c: Change an existing pattern.");
    con::goto_xy(18, 5);
    con::put_str("d: Delete a pattern from this file.");
    con::goto_xy(18, 6);
    con::put_str("q: Quit editting of pattern file.");
    con::goto_xy(1, 8);
    con::put_str("Enter response: ");
}

int file_menu_key()
{
    for (;;) {
        show_file_menu();
        const int key = wait_key();
        if (key == 'a' || key == 'c' || key == 'd' || key == 'q' || key == 27)
            return key;
    }
}

void append_pattern(pattern_display_rec* rec, pattern_rec* buffer)
{
    // Tested before the count changes, since a full buffer has no block for another pattern.
    if (rec->no_of_patterns >= pattern_blocks) {
        con::clear();
        con::goto_xy(1, 3);
        con::printf("A pattern file holds at most %d patterns.", pattern_blocks);
        con::goto_xy(1, 5);
        con::put_str("Press key to cancel: ");
        wait_key();
        return;
    }
    if (rec->no_of_patterns < 0)
        rec->no_of_patterns = 0;
    // The count goes up before the editor opens, because the caption shows it: with 5 patterns the
    // new one has index 5 and reads 6 of 6.
    ++rec->no_of_patterns;
    const auto index = static_cast<int16_t>(rec->no_of_patterns - 1);
    create_pattern(rec, &buffer[index], index);
}

void change_pattern(const pattern_display_rec* rec, pattern_rec* buffer)
{
    con::clear();
    con::goto_xy(1, 3);
    con::put_str("Change a pattern: ");
    int16_t index = 0;
    if (get_pattern(rec, buffer, &index))
        edit_pattern(rec, &buffer[index], index);
}

void delete_pattern(pattern_display_rec* rec, pattern_rec* buffer)
{
    con::clear();
    con::goto_xy(1, 3);
    con::put_str("Delete a pattern: ");
    int16_t index = 0;
    if (!get_pattern(rec, buffer, &index))
        return;
    con::goto_xy(1, 22);
    con::put_str("Enter 'd' to delete, or esc to cancel: ");
    for (;;) {
        const int key = wait_key();
        if (key == 27)
            return;
        if (key == 'd')
            break;
    }
    // Later blocks move down by one. Deleting number 2 of 5 copies blocks 2, 3 and 4 onto 1, 2 and
    // 3; block 4 keeps its content but falls outside the count. get_pattern accepted a number, so
    // there was at least one pattern and the count cannot drop below 0.
    const int16_t last = glyph_grid::count(rec);
    for (int16_t i = index; i + 1 < last; ++i)
        buffer[i] = buffer[i + 1];
    --rec->no_of_patterns;
}

}  // namespace

void add_noise_to_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index)
{
    con::goto_xy(30, 3);
    con::put_str("Enter noise percentage (0 <= noise <= 100): ");
    const int x = con::where_x();
    const int y = con::where_y();
    float percent = 0.0f;
    for (;;) {
        char line[10];
        glyph_prompt::read_line(line);
        // Input that does not start with a number is asked for again. Numbers out of range are
        // accepted: those below 0 flip nothing and those above 100 count as 100.
        if (std::sscanf(line, "%f", &percent) == 1)
            break;
        con::goto_xy(x, y);
        con::put_str("      ");
        con::goto_xy(x, y);
    }
    const int16_t used = glyph_grid::used(rec);
    // The comparison is false for nan as well, which sscanf can read, so it does not reach the
    // conversion to an integer.
    if (percent > 0.0f && used > 0) {
        if (percent > 100.0f)
            percent = 100.0f;
        // The fraction is rounded to single precision and the product is
        // not: 1 % of 100 cells is then just below one flip, 70 % just
        // below 70.
        const float fraction = percent / 100.0f;
        // The cast drops the remainder: 25 % of 90 cells is 22.5, which flips 22.
        const auto flips = static_cast<int16_t>(static_cast<double>(used) * static_cast<double>(fraction));
        std::array<int16_t, pattern_cells> order{};
        shuffl(used, order.data());
        for (int16_t i = 0; i < flips; ++i)
            pattern->cells[order[i]] = glyph_grid::invert(pattern->cells[order[i]]);
    }
    display_pattern_and_message(rec, pattern, index, help_col, help_row);
    int16_t col = 1;
    int16_t row = 1;
    move_to_pos(rec, &col, &row);
}

void edit_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index)
{
    display_pattern_and_message(rec, pattern, index, help_col, help_row);
    int16_t col = 1;
    int16_t row = 1;
    move_to_pos(rec, &col, &row);
    if (glyph_grid::rows(rec) < 1 || glyph_grid::cols(rec) < 1)
        return;  // no cell to edit
    for (;;) {
        const int key = con::get_key();
        // Special keys arrive as a 0 followed by a scan code, so a second read is needed to tell
        // them apart.
        if (key == 0) {
            switch (con::get_key()) {
            // The arrows may step one past the edge; move_to_pos after the switch wraps or clamps
            // the position before a cell is touched.
            case con::scan::left: --col; break;
            case con::scan::right: ++col; break;
            case con::scan::up: --row; break;
            case con::scan::down: ++row; break;
            case con::scan::home: col = 1; break;
            case con::scan::end: col = glyph_grid::cols(rec); break;
            case con::scan::pgup: row = 1; break;
            case con::scan::pgdn: row = glyph_grid::rows(rec); break;
            case con::scan::del:
                cell_at(rec, pattern, col, row) = -1;
                update_display_pos(rec, -1, &col, &row, 0);
                break;
            default: break;
            }
        } else {
            switch (key) {
            case '\r': {
                int16_t& cell = cell_at(rec, pattern, col, row);
                // invert turns -1 into 1 and anything else into -1, so a cell holding 0, which is
                // drawn as off, stays off at the first press.
                cell = glyph_grid::invert(cell);
                // A step of 1 moves on to the next cell, so repeated presses run along the row and
                // into the next.
                update_display_pos(rec, cell, &col, &row, 1);
                break;
            }
            case ' ': ++col; break;
            case '\b':
                --col;
                // The position must be corrected before cell_at: from row 1, column 1 the step
                // back gives column 0, which would index cells[-1]. In that corner the first cell
                // itself is cleared.
                move_to_pos(rec, &col, &row);
                cell_at(rec, pattern, col, row) = -1;
                update_display_pos(rec, -1, &col, &row, 0);
                break;
            case 'n':
                add_noise_to_pattern(rec, pattern, index);
                // The noise prompt redraws the screen and leaves the cursor on the first cell, so
                // the position has to follow.
                col = 1;
                row = 1;
                break;
            case 'q':
            case 27: return;
            default: break;
            }
        }
        move_to_pos(rec, &col, &row);
    }
}

void create_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index)
{
    // Needed because a block may hold zeros or the leftovers of a deleted pattern. Cells past the
    // used ones keep their content.
    for (int16_t i = 0; i < glyph_grid::used(rec); ++i)
        pattern->cells[i] = -1;
    edit_pattern(rec, pattern, index);
}

void create_new_patterns(const pattern_display_rec* rec, pattern_rec* buffer)
{
    for (int16_t k = 0; k < glyph_grid::count(rec); ++k)
        create_pattern(rec, &buffer[k], k);
}

void edit_pattern_file(pattern_display_rec* rec, pattern_rec* buffer)
{
    for (;;) {
        switch (file_menu_key()) {
        case 27: return;
        case 'a': append_pattern(rec, buffer); break;
        case 'c': change_pattern(rec, buffer); break;
        case 'd': delete_pattern(rec, buffer); break;
        case 'q':
            con::clear();
            con::set_cursor(con::CursorShape::normal);
            return;
        }
    }
}
