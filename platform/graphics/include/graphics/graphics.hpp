// Page graphics on an emulated VGA adapter: modes, pages, viewport, lines, circles, text.
#pragma once
#include <span>
#include <string_view>

// 16-colour page graphics on an emulated VGA adapter. Pages are arrays of
// colour indices; the presenter (a window, or memory for tests) shows the
// visual page while drawing goes to the active page. Coordinates are pixels
// with (0, 0) at the top left, relative to the viewport.
namespace gfx {

// Driver numbers; detect asks for the adapter to be found (always VGA here).
enum Driver : int { detect = 0, cga = 1, ega = 3, vga = 9 };

// Modes of the VGA driver.
enum Mode : int {
    vga_lo = 0,   // 640 x 200, two colours, one page
    vga_med = 1,  // 640 x 350, 16 colours, two pages
    vga_hi = 2,   // 640 x 480, 16 colours, one page
};

// Result codes of start, set_mode and the calls made without graphics.
enum Result : int {
    ok = 0,
    not_started = -1,     // graphics are not on
    no_window = -2,       // the presenter could not open a window
    invalid_driver = -3,  // a driver other than detect or vga
    invalid_mode = -4,    // not a mode of the driver
};

enum class Direction { horizontal, vertical };
enum class HJustify { left, centre, right };
enum class VJustify { bottom, centre, top };

struct Point {
    int x = 0;
    int y = 0;
};

// The built-in VGA driver; returns its driver number (never negative).
int register_driver();

// Turns graphics on. With driver detect the adapter is found and its best
// mode chosen; on success driver and mode are set to what was started. The
// window presenter is used unless use_headless() was called.
void start(int& driver, int& mode);
// Back to text: the window closes, the pages are freed.
void close();
// Whether the window's close button was pressed since the last call (or the
// start); its press also reaches the program as an Esc key.
bool take_close_request();
// The code of the last failure (ok if none) and resets it to ok.
int result();

// Switches to another mode of the driver: pages cleared, settings to their
// defaults (whole-screen viewport, clipping on, colour max_color(),
// background 0, position 0,0, horizontal text justified left and top).
void set_mode(int mode);
int mode();
int max_x();
int max_y();
int max_color();

// Pages that the mode lacks are ignored. Showing a page waits for the
// display's next refresh.
void set_visual_page(int page);
void set_active_page(int page);
int visual_page();
int active_page();

// The whole active page to colour index 0 (which shows the background
// colour); the position goes to 0,0.
void clear_device();
// The viewport to colour index 0; the position goes to 0,0.
void clear_viewport();
// Screen coordinates, inclusive; later coordinates are relative to its top
// left, and with clip drawing stops at its edges. The position goes to 0,0.
// Ignored when it does not lie on the screen.
void set_viewport(int left, int top, int right, int bottom, bool clip);

// Colour numbers are taken modulo the mode's colour count; in the
// two-colour mode every colour but 0 is the foreground.
void set_color(int color);
int color();
// The standard colour (0..15) that colour index 0 shows as.
void set_bk_color(int color);
int bk_color();

void put_pixel(int x, int y, int color);
int get_pixel(int x, int y);  // 0 outside the page

// Lines include both end points and use the current colour.
void line(int x1, int y1, int x2, int y2);
void line_to(int x, int y);    // from the position, which moves there
void line_rel(int dx, int dy);
void move_to(int x, int y);
void move_rel(int dx, int dy);
int get_x();
int get_y();

void rectangle(int left, int top, int right, int bottom);
// Radius in pixels across; the height is scaled so the circle looks round
// on a 4:3 display.
void circle(int x, int y, int radius);
// Lines through the points in order (close the figure by repeating the first).
void draw_poly(std::span<const Point> points);

// Text in the 8 x 8 font, characters of code page 437. Vertical text is
// turned a quarter turn anticlockwise and reads from bottom to top.
// Justification places the text's box against the given point: horizontal
// text starts (left), is centred on, or ends (right) at x, and has its top,
// centre or bottom at y. Vertical text has its top, centre or bottom end at
// y, and its column lies left of, centred on, or right of x.
void set_text_style(Direction direction);
void set_text_justify(HJustify h, VJustify v);
void out_text_xy(int x, int y, std::string_view text);
// At the position; horizontal left-justified text moves it past the text.
void out_text(std::string_view text);
int text_width(std::string_view text);   // pixels
int text_height(std::string_view text);  // pixels

}  // namespace gfx
