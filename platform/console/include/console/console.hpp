// The text screen, keyboard and printer stream the programs write to, in the PC manner.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

#include "console/input.hpp"
#include "runtime/textfile.hpp"

// The 80 x 25 text screen and the keyboard, in the classic PC manner.
// Positions in this interface are 1-based column, row, as the programs use
// them; the cell access for the windowed framework is 0-based.
namespace con {

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

enum Color : uint8_t {
    black, blue, green, cyan, red, magenta, brown, lightgray,
    darkgray, lightblue, lightgreen, lightcyan, lightred, lightmagenta, yellow, white
};

enum class CursorShape { normal, block, hidden };

// Characters are bytes of code page 437; attr is foreground | background << 4.
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = lightgray;
    bool operator==(const Cell&) const = default;
};

constexpr uint8_t make_attr(int fg, int bg) { return static_cast<uint8_t>((fg & 0x0f) | ((bg & 0x0f) << 4)); }

// Screen.
void clear();                          // current colours, cursor to 1,1
void clear_to_eol();                   // from the cursor to the end of its row
void goto_xy(int col, int row);        // ignored when outside the screen
int where_x();
int where_y();
void text_color(int fg);
void text_background(int bg);
void text_attr(uint8_t attr);
uint8_t current_attr();

// Console output at the cursor: "\r" returns to column 1, "\n" moves down one
// row in the same column, "\b" moves left, "\a" is silent; writing past
// column 80 wraps, and moving below row 25 scrolls the screen up.
void put_char(char c);
void put_str(const char* text);
int printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int vprintf(const char* fmt, va_list ap);

// The standard output stream as it appears on the console: "\n" starts a new
// line at column 1.
int out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Keyboard.
int get_key();        // waits; an extended key is 0, then its scan code on the next call
bool key_waiting();
// Edited line with echo at the cursor: at most max_len characters, Enter
// ends it, Backspace edits, Esc as the first character ends the line and is
// returned as the single character 27. Returns the length.
int get_line(char* buf, int max_len);

void set_cursor(CursorShape shape);
CursorShape cursor_shape();
// Back to the plain text screen: light grey on black, cleared, normal cursor.
void restore_text_mode();
void delay_ms(int ms);

// Printer stream: appends to PRINTER.TXT in the current directory.
inline constexpr const char* printer_file = "PRINTER.TXT";
// -1 when the text did not all reach the file.
int print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// One listing on the printer stream, PRINTER.TXT held open while it lasts.
class Printer {
public:
    Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    int print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int vprint(const char* fmt, va_list ap);
    // True when all of the listing reached the file; closes it.
    bool finish();

private:
    rt::TextFile file_;
    bool opened_;
};

// Shows everything written so far (the terminal otherwise throttles).
void flush();

// Restores the terminal (and anything registered with at_restore) and ends
// the program with the given code.
[[noreturn]] void fatal_exit(int code);
// Called by fatal_exit and at normal exit before the terminal is restored,
// latest registration first; the graphics layer closes its window here.
void at_restore(void (*fn)());

// Cell access for the windowed framework, 0-based.
Cell cell(int x, int y);
void put_cell(int x, int y, Cell c);
// Writes text from x, y in one attribute, clipped at the right edge.
void put_text(int x, int y, const char* text, uint8_t attr);
// Writes n cells from x, y rightward (or downward when down is set), the
// cells outside the screen left out.
void put_cells(int x, int y, const Cell* cells, int n, bool down = false);
// The row as a string of its characters (for tests and the framework).
std::string row_text(int row1);

// Framework input: next key or mouse event, or none after timeout_ms
// (negative waits without limit). Keys read here are not seen by get_key.
InputEvent next_event(int timeout_ms);
// Keys that reach the console from elsewhere (the graphics window).
void push_key(uint8_t ch, uint8_t scan);
void push_event(const InputEvent& ev);
// Called while the console waits for input, so another source (the graphics
// window) can push its keys; nullptr removes it.
void set_input_pump(void (*pump)());

}  // namespace con
