/*
 * Changes the cells in bulk and keeps the damage spans in step. A run is compared with the cells
 * first and marks only from its first to its last difference; filling and scrolling mark every row
 * whole.
 */
#include "console/screen.hpp"

#include <cstring>

namespace con {

void Screen::set_run(int x, int y, const Cell* c, int n)
{
    // Whole pieces of four cells first, then cell by cell: put_text builds
    // its runs in such pieces, so each comparison reads what one store wrote.
    constexpr int piece = 4;
    const auto same = [](const Cell* a, const Cell* b) { return std::memcmp(a, b, piece * sizeof(Cell)) == 0; };
    Cell* row = &cells_[y][x];
    int first = 0;
    while (first + piece <= n && same(row + first, c + first))
        first += piece;
    while (first < n && row[first] == c[first])
        ++first;
    if (first == n)
        return;
    int last = n - 1;
    const int pieces_end = n - n % piece;
    while (last >= pieces_end && row[last] == c[last])
        --last;
    // Reached only when the odd tail matched: with n = 10, cells 8 and 9 go singly, then 4..7 as a
    // piece.
    if (last == pieces_end - 1) {
        while (last - piece >= first && same(row + last - piece + 1, c + last - piece + 1))
            last -= piece;
    }
    // The cell at first differs, so this stops there at the latest.
    while (row[last] == c[last])
        --last;
    for (int i = first; i <= last; ++i)
        row[i] = c[i];
    mark(y, x + first);
    mark(y, x + last);
}

void Screen::fill(Cell c)
{
    for (auto& row : cells_)
        row.fill(c);
    mark_all();
}

void Screen::scroll_up(uint8_t blank_attr)
{
    // Top row first, so each row is copied before it is overwritten.
    for (int y = 0; y + 1 < screen_rows; ++y)
        cells_[y] = cells_[y + 1];
    cells_[screen_rows - 1].fill({' ', blank_attr});
    mark_all();
}

void Screen::mark_all()
{
    for (auto& s : damage_)
        s = {0, screen_cols - 1};
    any_damage_ = true;
}

void Screen::clear_damage()
{
    // An empty span is screen_cols to -1, so the next mark sets both ends.
    for (auto& s : damage_)
        s = {};
    any_damage_ = false;
    cursor_moved = false;
}

}  // namespace con
