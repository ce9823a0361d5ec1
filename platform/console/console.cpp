#include "console/console.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "console/backend.hpp"
#include "console/screen.hpp"
#include "runtime/format.hpp"
#include "runtime/savefile.hpp"
#include "runtime/textfile.hpp"

namespace con {
namespace {

constexpr auto flush_interval = std::chrono::milliseconds(16);  // about 60 flushes a second
constexpr int pump_wait_ms = 5;  // backend wait per round while a pump is set

struct State {
    Screen screen;
    uint8_t attr = lightgray;
    Backend* backend = nullptr;
    std::deque<InputEvent> queue;  // pushed events and keys read ahead
    int pending_scan = -1;         // second half of an extended key for get_key
    std::chrono::steady_clock::time_point last_present{};
    std::vector<void (*)()> restore_hooks;
    void (*pump)() = nullptr;
};

State& st()
{
    static State s;
    return s;
}

Backend* backend() { return st().backend; }

void present_now()
{
    State& s = st();
    if (!s.backend || (!s.screen.damaged() && !s.screen.cursor_moved))
        return;
    s.backend->present(s.screen);
    s.screen.clear_damage();
    s.last_present = s.backend->now();
}

void maybe_present()
{
    State& s = st();
    if (!s.backend || !s.screen.damaged())
        return;
    if (s.backend->now() - s.last_present >= flush_interval)
        present_now();
}

void run_restore_hooks()
{
    State& s = st();
    while (!s.restore_hooks.empty()) {
        auto fn = s.restore_hooks.back();
        s.restore_hooks.pop_back();
        fn();
    }
}

// One input event from the queue, the pump or the backend; none after the
// timeout (negative: wait as long as it takes).
InputEvent fetch(int timeout_ms)
{
    State& s = st();
    if (!s.queue.empty()) {
        InputEvent e = s.queue.front();
        s.queue.pop_front();
        return e;
    }
    if (!s.backend)
        return {};
    if (!s.pump)
        return s.backend->poll(timeout_ms);
    auto start = s.backend->now();
    for (;;) {
        s.pump();
        if (!s.queue.empty()) {
            InputEvent e = s.queue.front();
            s.queue.pop_front();
            return e;
        }
        int wait = pump_wait_ms;
        if (timeout_ms >= 0) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(s.backend->now() - start).count();
            if (spent >= timeout_ms)
                wait = 0;
            else if (timeout_ms - spent < wait)
                wait = static_cast<int>(timeout_ms - spent);
        }
        InputEvent e = s.backend->poll(wait);
        if (e.kind != InputEvent::Kind::none || (timeout_ms >= 0 && wait == 0))
            return e;
    }
}

// A cell built whole: a run of them is then stored, and read back when it
// is compared with the screen, cell by cell rather than byte by byte.
Cell cell_of(uint8_t ch, uint8_t attr)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::bit_cast<Cell>(static_cast<uint16_t>(ch | attr << 8));
    else
        return {ch, attr};
}

void newline()
{
    Screen& sc = st().screen;
    if (sc.cursor_y + 1 >= screen_rows)
        sc.scroll_up(st().attr);
    else
        ++sc.cursor_y;
}

void raw_put(char c, bool crlf)
{
    State& s = st();
    Screen& sc = s.screen;
    switch (c) {
    case '\r':
        sc.cursor_x = 0;
        break;
    case '\n':
        if (crlf)
            sc.cursor_x = 0;
        newline();
        break;
    case '\b':
        if (sc.cursor_x > 0)
            --sc.cursor_x;
        break;
    case '\a':
        break;
    default:
        sc.set(sc.cursor_x, sc.cursor_y, {static_cast<uint8_t>(c), s.attr});
        if (++sc.cursor_x >= screen_cols) {
            sc.cursor_x = 0;
            newline();
        }
    }
    sc.cursor_moved = true;
}

int write_formatted(bool crlf, const char* fmt, va_list ap)
{
    const rt::Formatted formatted(fmt, ap);
    const int n = formatted.size();
    if (n < 0)
        return n;
    const char* text = formatted.c_str();
    for (const char* p = text; *p; ++p)
        raw_put(*p, crlf);
    maybe_present();
    return n;
}

}  // namespace

Screen& screen() { return st().screen; }

Session::Session(std::unique_ptr<Backend> b)
{
    State& s = st();
    s.screen = Screen();
    s.attr = lightgray;
    s.queue.clear();
    s.pending_scan = -1;
    s.pump = nullptr;
    s.backend = b.release();
    s.last_present = s.backend->now();
}

Session::~Session()
{
    State& s = st();
    present_now();
    run_restore_hooks();
    s.backend->restore();
    delete s.backend;
    s.backend = nullptr;
}

Backend& Session::backend() { return *st().backend; }

void Backend::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void clear()
{
    State& s = st();
    s.screen.fill({' ', s.attr});
    s.screen.cursor_x = s.screen.cursor_y = 0;
    s.screen.cursor_moved = true;
    maybe_present();
}

void clear_to_eol()
{
    State& s = st();
    for (int x = s.screen.cursor_x; x < screen_cols; ++x)
        s.screen.set(x, s.screen.cursor_y, {' ', s.attr});
    maybe_present();
}

void goto_xy(int col, int row)
{
    if (col < 1 || col > screen_cols || row < 1 || row > screen_rows)
        return;
    Screen& sc = st().screen;
    sc.cursor_x = col - 1;
    sc.cursor_y = row - 1;
    sc.cursor_moved = true;
}

int where_x() { return st().screen.cursor_x + 1; }
int where_y() { return st().screen.cursor_y + 1; }

void text_color(int fg) { st().attr = make_attr(fg, st().attr >> 4); }
void text_background(int bg) { st().attr = make_attr(st().attr & 0x0f, bg); }
void text_attr(uint8_t attr) { st().attr = attr; }
uint8_t current_attr() { return st().attr; }

void put_char(char c)
{
    raw_put(c, false);
    maybe_present();
}

void put_str(const char* text)
{
    for (const char* p = text; *p; ++p)
        raw_put(*p, false);
    maybe_present();
}

int vprintf(const char* fmt, va_list ap) { return write_formatted(false, fmt, ap); }

int printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = write_formatted(false, fmt, ap);
    va_end(ap);
    return n;
}

int out_printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = write_formatted(true, fmt, ap);
    va_end(ap);
    return n;
}

int get_key()
{
    State& s = st();
    if (s.pending_scan >= 0) {
        int k = s.pending_scan;
        s.pending_scan = -1;
        return k;
    }
    for (;;) {
        // The screen is shown before every wait; a key read ahead needs none.
        if (s.queue.empty())
            present_now();
        InputEvent e = fetch(-1);
        if (e.kind != InputEvent::Kind::key)
            continue;
        if (e.key.ch == 0) {
            s.pending_scan = e.key.scan;
            return 0;
        }
        return e.key.ch;
    }
}

bool key_waiting()
{
    State& s = st();
    if (s.pending_scan >= 0)
        return true;
    maybe_present();
    for (const auto& e : s.queue)
        if (e.kind == InputEvent::Kind::key)
            return true;
    for (;;) {
        InputEvent e = fetch(0);
        if (e.kind == InputEvent::Kind::none)
            return false;
        if (e.kind == InputEvent::Kind::key) {
            s.queue.push_front(e);  // ahead of anything the pump queued behind it
            return true;
        }
    }
}

int get_line(char* buf, int max_len)
{
    int len = 0;
    if (max_len < 0)
        max_len = 0;
    for (;;) {
        int k = get_key();
        if (k == 0) {
            get_key();  // extended keys do not edit the line
            continue;
        }
        if (k == '\r' || k == '\n')
            break;
        if (k == 27) {
            if (len == 0) {
                buf[len++] = 27;
                break;
            }
            continue;
        }
        if (k == '\b') {
            if (len > 0) {
                --len;
                put_str("\b \b");
            }
            continue;
        }
        if (static_cast<unsigned char>(k) < ' ' || len >= max_len)
            continue;
        buf[len++] = static_cast<char>(k);
        put_char(static_cast<char>(k));
    }
    buf[len] = '\0';
    present_now();
    return len;
}

void set_cursor(CursorShape shape)
{
    st().screen.shape = shape;
    st().screen.cursor_moved = true;
}

CursorShape cursor_shape() { return st().screen.shape; }

void restore_text_mode()
{
    State& s = st();
    s.attr = lightgray;
    s.screen.shape = CursorShape::normal;
    clear();
}

void delay_ms(int ms)
{
    present_now();
    if (backend() && ms > 0)
        backend()->sleep_ms(ms);
}

Printer::Printer() : opened_(file_.open(printer_file, rt::TextFile::Mode::append)) {}

int Printer::print(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = vprint(fmt, ap);
    va_end(ap);
    return n;
}

int Printer::vprint(const char* fmt, va_list ap) { return file_.vprintf(fmt, ap); }

bool Printer::finish() { return opened_ && file_.commit(); }

int print(const char* fmt, ...)
{
    Printer printer;
    va_list ap;
    va_start(ap, fmt);
    int n = printer.vprint(fmt, ap);
    va_end(ap);
    return printer.finish() ? n : -1;
}

void flush() { present_now(); }

void at_restore(void (*fn)()) { st().restore_hooks.push_back(fn); }

void fatal_exit(int code)
{
    rt::remove_unfinished_saves();
    present_now();
    run_restore_hooks();
    if (backend())
        backend()->restore();
    std::exit(code);
}

Cell cell(int x, int y)
{
    if (x < 0 || x >= screen_cols || y < 0 || y >= screen_rows)
        return {};
    return st().screen.at(x, y);
}

void put_cell(int x, int y, Cell c)
{
    if (x < 0 || x >= screen_cols || y < 0 || y >= screen_rows)
        return;
    st().screen.set(x, y, c);
}

void put_text(int x, int y, const char* text, uint8_t attr)
{
    if (y < 0 || y >= screen_rows)
        return;
    for (; x < 0 && *text; ++x)
        ++text;
    if (x >= screen_cols)
        return;
    const int n = static_cast<int>(strnlen(text, static_cast<std::size_t>(screen_cols - x)));
    if (n == 0)
        return;
    // Four characters at a time become four cells in one store, the pieces
    // Screen::set_run compares in.
    Cell run[screen_cols];
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t attrs = attr * 0x0100'0100'0100'0100ull;
        for (; i + 4 <= n; i += 4) {
            uint32_t chars;
            std::memcpy(&chars, text + i, sizeof chars);
            uint64_t cells = chars;
            cells = (cells | cells << 16) & 0x0000'ffff'0000'ffffull;
            cells = (cells | cells << 8) & 0x00ff'00ff'00ff'00ffull;
            cells |= attrs;
            std::memcpy(static_cast<void*>(run + i), &cells, sizeof cells);
        }
    }
    for (; i < n; ++i)
        run[i] = cell_of(static_cast<uint8_t>(text[i]), attr);
    st().screen.set_run(x, y, run, n);
}

void put_cells(int x, int y, const Cell* cells, int n, bool down)
{
    Screen& sc = st().screen;
    if (down) {
        if (x < 0 || x >= screen_cols)
            return;
        const int end = std::min(n, screen_rows - y);
        for (int i = std::max(0, -y); i < end; ++i)
            sc.set(x, y + i, cells[i]);
        return;
    }
    if (y < 0 || y >= screen_rows)
        return;
    const int skip = x < 0 ? -x : 0;
    const int count = std::min(n, screen_cols - x) - skip;
    if (count > 0)
        sc.set_run(x + skip, y, cells + skip, count);
}

std::string row_text(int row1)
{
    std::string out;
    if (row1 < 1 || row1 > screen_rows)
        return out;
    for (int x = 0; x < screen_cols; ++x)
        out.push_back(static_cast<char>(st().screen.at(x, row1 - 1).ch));
    return out;
}

InputEvent next_event(int timeout_ms)
{
    present_now();
    return fetch(timeout_ms);
}

void push_key(uint8_t ch, uint8_t scan) { st().queue.push_back(InputEvent::of_key(ch, scan)); }

void push_event(const InputEvent& ev) { st().queue.push_back(ev); }

void set_input_pump(void (*pump)()) { st().pump = pump; }

}  // namespace con
