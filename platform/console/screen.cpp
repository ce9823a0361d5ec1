#include "console/screen.hpp"

#include <cstring>

namespace con {

void Screen::set_run(int x, int y, const Cell* c, int n)
{
    // Four cells at a time where they agree, then cell by cell: a run that
    // is rewritten unchanged costs a few comparisons.
    constexpr int chunk = 4;
    Cell* row = &cells_[y][x];
    int first = 0;
    while (first + chunk <= n && std::memcmp(row + first, c + first, chunk * sizeof(Cell)) == 0)
        first += chunk;
    while (first < n && row[first] == c[first])
        ++first;
    if (first == n)
        return;
    int last = n - 1;
    while (last - chunk >= first && std::memcmp(row + last - chunk + 1, c + last - chunk + 1, chunk * sizeof(Cell)) == 0)
        last -= chunk;
    while (row[last] == c[last])
        --last;
    std::memcpy(row + first, c + first, static_cast<std::size_t>(last - first + 1) * sizeof(Cell));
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
    for (auto& s : damage_)
        s = {};
    any_damage_ = false;
    cursor_moved = false;
}

}  // namespace con
