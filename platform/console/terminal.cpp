#include "console/terminal.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include "console/screen.hpp"
#include "keydecode.hpp"
#include "palette.hpp"
#include "runtime/cp437.hpp"
#include "runtime/savefile.hpp"
#include "terminfo.hpp"
#include "wordwrap.hpp"

// Last: curses defines function-like macros (clear, erase, refresh...) that
// would rewrite the console's own declarations above.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace con {
namespace {

using term::Clock;

// xterm mouse reporting: presses and releases (1000) in SGR form (1006),
// which has no limit on the column and tells which button was released.
constexpr char mouse_on[] = "\x1b[?1000h\x1b[?1006h";
constexpr char mouse_off[] = "\x1b[?1006l\x1b[?1000l";
constexpr char small_message[] = "Please make the terminal at least 80 x 25.";
// Zero-timeout polls that find nothing look at the terminal at most this
// often: loops that poll between steps then cost no system call per step.
constexpr auto idle_read_interval = std::chrono::milliseconds(2);
// curses misses a resize whose signal comes just before it starts to wait
// for input; it notices at its next read, so no wait is longer than this.
constexpr int resize_check_ms = 100;

// What a signal handler needs to give the terminal back without curses:
// the tty modes from before the start and the bytes that leave the
// program's screen, prepared while the backend starts.
struct Emergency {
    volatile std::sig_atomic_t active = 0;
    termios saved{};
    bool have_saved = false;
    char reset[256] = {};
    std::size_t reset_len = 0;
};

Emergency emergency;

void write_all(const char* p, std::size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(STDOUT_FILENO, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void append_reset(const char* s)
{
    if (!s || s == reinterpret_cast<const char*>(-1))
        return;
    std::size_t n = std::strlen(s);
    if (emergency.reset_len + n > sizeof emergency.reset)
        return;
    std::memcpy(emergency.reset + emergency.reset_len, s, n);
    emergency.reset_len += n;
}

// Only async-signal-safe calls: write(2), tcsetattr(3), unlink(2).
void on_signal(int sig)
{
    int saved_errno = errno;
    rt::remove_unfinished_saves();
    if (emergency.active) {
        emergency.active = 0;
        write_all(emergency.reset, emergency.reset_len);
        if (emergency.have_saved)
            tcsetattr(STDIN_FILENO, TCSANOW, &emergency.saved);
    }
    errno = saved_errno;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Before curses starts, so that it leaves these signals to us. A signal the
// caller ignores (nohup) stays ignored. A write past the file-size limit
// (ulimit -f) fails as on a full disk instead of ending the program.
void install_signal_handlers()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::signal(SIGXFSZ, SIG_IGN);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// The curses screens are UTF-8 whatever the environment's numbers look like:
// only the character type follows the environment, so printf keeps its
// decimal point.
void use_utf8()
{
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

class TerminalBackend;
TerminalBackend* live = nullptr;

class TerminalBackend : public Backend {
public:
    explicit TerminalBackend(SCREEN* scr);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& s) override;
    InputEvent poll(int timeout_ms) override;
    void restore() override;

private:
    bool fits() const { return COLS >= screen_cols && LINES >= screen_rows; }
    void draw_span(const Screen& s, int y, int first, int last);
    void draw_changes(const Screen& s, int y, int first, int last);
    void set_hidden(bool hidden);
    void show_message();
    void redraw();
    void place_cursor();
    short pair_of(const term::TermStyle& st);
    void read_input(int wait_ms);

    SCREEN* scr_;
    bool active_ = true;
    bool small_ = false;  // the message shows instead of the screen
    int colors_ = 0;
    int shape_shown_ = -1;  // curs_set value last used
    Screen shown_;          // the cells last presented, for repainting after a resize
    bool in_step_ = false;  // stdscr holds shown_, so unchanged cells need no drawing
    std::array<term::TermStyle, 256> styles_{};  // by PC attribute
    std::array<short, 256> pairs_{};  // curses fg * 16 + bg -> pair; 0 not yet made
    short next_pair_ = 1;
    term::KeyDecoder decoder_;
    Clock::time_point next_idle_read_{};
};

TerminalBackend::TerminalBackend(SCREEN* scr) : scr_(scr)
{
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // escape sequences are decoded by KeyDecoder
    meta(stdscr, TRUE);
    typeahead(-1);          // always finish a refresh, even with keys waiting
    if (has_colors()) {
        start_color();
        // Pair 0 becomes light grey on black, the PC's plain text.
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colors_ = COLORS;
    }
    for (int a = 0; a < 256; ++a)
        styles_[static_cast<std::size_t>(a)] = term::term_style(static_cast<uint8_t>(a), colors_);
    append_reset(mouse_off);
    append_reset(tigetstr("sgr0"));
    append_reset(tigetstr("cnorm"));
    append_reset(tigetstr("rmcup"));
    write_all(mouse_on, sizeof mouse_on - 1);
    live = this;
    emergency.active = 1;
    if (!fits())
        show_message();
}

TerminalBackend::~TerminalBackend()
{
    restore();
    if (live == this)
        live = nullptr;
    delscreen(scr_);
}

void TerminalBackend::restore()
{
    if (!active_)
        return;
    active_ = false;
    emergency.active = 0;
    write_all(mouse_off, sizeof mouse_off - 1);
    endwin();
}

short TerminalBackend::pair_of(const term::TermStyle& st)
{
    if (st.fg < 0 || (st.fg == COLOR_WHITE && st.bg == COLOR_BLACK))
        return 0;
    short& p = pairs_[static_cast<std::size_t>(st.fg * 16 + st.bg)];
    if (p == 0) {
        if (next_pair_ >= COLOR_PAIRS)
            return 0;
        init_pair(next_pair_, st.fg, st.bg);
        p = next_pair_++;
    }
    return p;
}

void TerminalBackend::draw_span(const Screen& s, int y, int first, int last)
{
    std::array<cchar_t, screen_cols> out{};
    int n = 0;
    for (int x = first; x <= last; ++x, ++n) {
        const Cell& c = s.at(x, y);
        const term::TermStyle& st = styles_[c.attr];
        attr_t a = A_NORMAL;
        if (st.bold)
            a |= A_BOLD;
        if (st.reverse)
            a |= A_REVERSE;
        char32_t u = rt::cp437_to_unicode(c.ch);
        wchar_t w[2] = {static_cast<wchar_t>(u ? u : U' '), 0};
        setcchar(&out[static_cast<std::size_t>(n)], w, a, pair_of(st), nullptr);
    }
    // The n-string form leaves the cursor alone, so the bottom right cell
    // does not scroll the terminal.
    mvwadd_wchnstr(stdscr, y, first, out.data(), n);
}

// Only the cells of the span that differ from those drawn before: curses
// would find the others unchanged and send nothing for them anyway.
void TerminalBackend::draw_changes(const Screen& s, int y, int first, int last)
{
    if (!in_step_) {
        draw_span(s, y, first, last);
        return;
    }
    for (int x = first; x <= last;) {
        if (s.at(x, y) == shown_.at(x, y)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x <= last && !(s.at(x, y) == shown_.at(x, y)))
            ++x;
        draw_span(s, y, start, x - 1);
    }
}

void TerminalBackend::place_cursor()
{
    int shape = shown_.shape == CursorShape::hidden ? 0 : shown_.shape == CursorShape::block ? 2 : 1;
    if (shape != shape_shown_) {
        curs_set(shape);
        shape_shown_ = shape;
    }
    wmove(stdscr, shown_.cursor_y, shown_.cursor_x);
}

// Keys must not act on a screen the user cannot see: input not yet taken
// when the message comes or goes is dropped, and none is taken while it
// shows. (curses gives the bytes that wait before the resize that it
// noticed meanwhile.)
void TerminalBackend::set_hidden(bool hidden)
{
    if (hidden != small_)
        decoder_.discard();
    small_ = hidden;
}

void TerminalBackend::show_message()
{
    set_hidden(true);
    in_step_ = false;
    werase(stdscr);
    curs_set(0);
    shape_shown_ = 0;
    // Whole words on each row of a narrow terminal, as many rows as it has.
    const std::vector<std::string> rows = term::word_rows(small_message, COLS);
    for (int y = 0; y < LINES && y < static_cast<int>(rows.size()); ++y)
        mvwaddnstr(stdscr, y, 0, rows[static_cast<std::size_t>(y)].c_str(), -1);
    wrefresh(stdscr);
}

void TerminalBackend::redraw()
{
    if (!fits()) {
        show_message();
        return;
    }
    set_hidden(false);
    wclear(stdscr);  // repaints everything: what the terminal shows is unknown now
    for (int y = 0; y < screen_rows; ++y)
        draw_span(shown_, y, 0, screen_cols - 1);
    in_step_ = true;
    place_cursor();
    wrefresh(stdscr);
}

void TerminalBackend::present(const Screen& s)
{
    if (!active_)
        return;
    if (!fits()) {
        shown_ = s;
        if (!small_)
            show_message();
        return;
    }
    if (small_) {
        shown_ = s;
        redraw();
        return;
    }
    for (int y = 0; y < screen_rows; ++y) {
        const Screen::Span& d = s.damage(y);
        if (!d.empty())
            draw_changes(s, y, d.first, d.last);
    }
    shown_ = s;
    in_step_ = true;
    place_cursor();
    wrefresh(stdscr);
}

// Whole milliseconds from now until t, rounded up, so a wait never ends early.
int ms_until(Clock::time_point t, Clock::time_point now)
{
    return t <= now ? 0 : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t - now).count());
}

void TerminalBackend::read_input(int wait_ms)
{
    std::string bytes;
    wtimeout(stdscr, wait_ms);
    for (int c = wgetch(stdscr); c != ERR; c = wgetch(stdscr)) {
        if (c == KEY_RESIZE) {
            // The bytes before it were typed at the old size.
            decoder_.feed(bytes, Clock::now());
            bytes.clear();
            redraw();
        } else if (c >= 0 && c < 256 && !small_) {
            bytes.push_back(static_cast<char>(c));
        }
        wtimeout(stdscr, 0);  // then whatever else has arrived
    }
    decoder_.feed(bytes, Clock::now());
}

InputEvent TerminalBackend::poll(int timeout_ms)
{
    if (!active_)
        return {};
    if (timeout_ms == 0) {
        auto now = Clock::now();
        if (auto e = decoder_.next(now))
            return *e;
        if (!decoder_.deadline() && now < next_idle_read_)
            return {};
        next_idle_read_ = now + idle_read_interval;
    }
    auto limit = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        auto now = Clock::now();
        if (auto e = decoder_.next(now))
            return *e;
        int wait = timeout_ms < 0 ? resize_check_ms : std::min(ms_until(limit, now), resize_check_ms);
        if (auto d = decoder_.deadline()) {
            int until = ms_until(*d, now);
            if (until < wait)
                wait = until;
        }
        bool last_round = timeout_ms >= 0 && now >= limit;
        read_input(wait);
        if (last_round) {
            if (auto e = decoder_.next(Clock::now()))
                return *e;
            return {};
        }
    }
}

void restore_at_exit()
{
    if (live)
        live->restore();
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(NoTerminal* why)
{
    if (why)
        *why = NoTerminal::unavailable;
    if (live || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return nullptr;
    // Before anything touches the terminal, so that a refusal leaves it as it was.
    if (!term::can_place_cursor()) {
        if (why)
            *why = NoTerminal::cannot_place_cursor;
        return nullptr;
    }
    use_utf8();
    emergency.have_saved = tcgetattr(STDIN_FILENO, &emergency.saved) == 0;
    emergency.reset_len = 0;
    install_signal_handlers();
    SCREEN* scr = newterm(nullptr, stdout, stdin);
    if (!scr)
        return nullptr;
    set_term(scr);
    static bool at_exit_registered = false;
    if (!at_exit_registered)
        at_exit_registered = std::atexit(restore_at_exit) == 0;
    return std::make_unique<TerminalBackend>(scr);
}

}  // namespace con

namespace con {

int run_on_terminal(const char* program, int (*body)())
{
    NoTerminal why = NoTerminal::unavailable;
    auto backend = make_terminal_backend(&why);
    if (!backend) {
        const char* type = std::getenv("TERM");
        if (why == NoTerminal::cannot_place_cursor && (!type || !*type)) {
            std::fprintf(stderr, "%s: TERM is not set; set TERM to a terminal such as xterm\n", program);
        } else if (why == NoTerminal::cannot_place_cursor) {
            std::fprintf(stderr, "%s: the terminal cannot place the cursor (TERM=%s); set TERM to a terminal such as xterm\n",
                         program, type);
        } else {
            std::fprintf(stderr, "%s: needs a terminal on standard input and output\n", program);
        }
        return 1;
    }
    Session session(std::move(backend));
    return body();
}

}  // namespace con
