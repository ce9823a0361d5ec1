// The console's cells with per-row damage and the cursor, as backends show them.
#pragma once
#include <array>
#include <cstdint>

#include "console/console.hpp"

namespace con {

// The cells of the text screen with per-row damage, and the cursor.
class Screen {
public:
    Screen() { fill({' ', lightgray}); }

    const Cell& at(int x, int y) const { return cells_[y][x]; }
    void set(int x, int y, Cell c)
    {
        Cell& cur = cells_[y][x];
        if (cur == c)
            return;
        cur = c;
        mark(y, x);
    }
    // n cells from x rightward along row y, all on the screen; the damage is
    // what setting them one by one would leave.
    void set_run(int x, int y, const Cell* c, int n);
    void fill(Cell c);
    void scroll_up(uint8_t blank_attr);

    // Damage: the changed column span of each row since the last take.
    struct Span {
        int16_t first = screen_cols;
        int16_t last = -1;
        bool empty() const { return last < first; }
    };
    const Span& damage(int y) const { return damage_[y]; }
    bool damaged() const { return any_damage_; }
    void clear_damage();
    void mark_all();

    int cursor_x = 0;  // 0-based
    int cursor_y = 0;
    CursorShape shape = CursorShape::normal;
    bool cursor_moved = true;

private:
    void mark(int y, int x)
    {
        Span& s = damage_[y];
        if (x < s.first)
            s.first = static_cast<int16_t>(x);
        if (x > s.last)
            s.last = static_cast<int16_t>(x);
        any_damage_ = true;
    }

    std::array<std::array<Cell, screen_cols>, screen_rows> cells_{};
    std::array<Span, screen_rows> damage_{};
    bool any_damage_ = true;
};

// The screen of the installed console (for backends and tests).
Screen& screen();

}  // namespace con
