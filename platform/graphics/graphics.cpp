/*
 * Keeps one running graphics session in a single static State and turns the public calls into
 * changes of its Context or into raster primitives on its active page. Most calls fetch the
 * context through need(), which records not_started when graphics are off, so they then do nothing
 * or return 0. Drawing calls build a Canvas, draw, and end with drawn(), which passes the change
 * on only if the active page is the visual one. start() opens the presenter before it installs the
 * context, and close() undoes both that and the console's input pump.
 */
#include "graphics/graphics.hpp"

#include <cmath>
#include <memory>

#include "console/console.hpp"
#include "context.hpp"
#include "graphics/font.hpp"
#include "graphics/headless.hpp"
#include "presenter.hpp"
#include "raster.hpp"

namespace gfx {
namespace {

// The running graphics: pages, presenter and drawing settings.
struct Context {
    Context(int mode_number, const ModeInfo& info, std::unique_ptr<Presenter> p)
        : presenter(std::move(p)), fb(info), mode(mode_number)
    {
        // Reads the size and colour count of fb, so fb must be built first.
        reset();
    }

    void reset()
    {
        viewport = {0, 0, fb.width() - 1, fb.height() - 1};
        clip = true;
        color = fb.colors() - 1;
        x = y = 0;
        direction = Direction::horizontal;
        h_justify = HJustify::left;
        v_justify = VJustify::top;
    }

    // Reduces a colour number to an index the mode has: with 16 colours 17 becomes 1 and -1
    // becomes 15. Two colours are a case apart because a mask would turn 2 into 0, the background.
    uint8_t ink(int c) const
    {
        if (fb.colors() == 2)
            return c != 0 ? 1 : 0;
        return static_cast<uint8_t>(c & (fb.colors() - 1));
    }

    // Turning clipping off only widens the clip to the whole page, so drawing never leaves the
    // page's pixels. The origin stays at the viewport's corner either way.
    Canvas canvas(uint8_t with_ink)
    {
        Rect page{0, 0, fb.width() - 1, fb.height() - 1};
        return {fb.page(fb.active()), fb.width(), clip ? viewport : page, viewport.left, viewport.top, with_ink};
    }
    Canvas canvas() { return canvas(static_cast<uint8_t>(color)); }

    // After every drawing call: the presenter learns of drawing it shows.
    void drawn()
    {
        if (fb.active() == fb.visual())
            presenter->drawn(fb);
    }

    std::unique_ptr<Presenter> presenter;
    Framebuffer fb;
    int mode;
    Rect viewport{};
    bool clip = true;
    int color = 0;
    int x = 0;
    int y = 0;
    Direction direction = Direction::horizontal;
    HJustify h_justify = HJustify::left;
    VJustify v_justify = VJustify::top;
};

struct State {
    std::unique_ptr<Context> ctx;
    // Kept until result() reads it or a later failure or successful start() overwrites it.
    int result = ok;
    bool headless = false;
    bool restore_registered = false;  // console hooks run once, then are gone
};

State& st()
{
    static State s;
    return s;
}

// The context, or nullptr with the result set to not_started.
Context* need()
{
    State& s = st();
    if (!s.ctx)
        s.result = not_started;
    return s.ctx.get();
}

// The console calls this through a plain function pointer, so it finds the context itself and does
// nothing without one.
void pump()
{
    if (Context* c = st().ctx.get())
        c->presenter->poll(c->fb);
}

void on_restore()
{
    // Cleared so that the next start() registers the hook again.
    st().restore_registered = false;
    close();
}

}  // namespace

// Unlike need(), leaves the result code alone when graphics are off.
const Framebuffer* current_framebuffer()
{
    const auto& ctx = st().ctx;
    return ctx ? &ctx->fb : nullptr;
}

void use_headless() { st().headless = true; }

int register_driver() { return vga; }

void start(int& driver, int& mode)
{
    State& s = st();
    int d = driver;
    int m = mode;
    // With detect the caller's mode is ignored; both arguments are written back only on success.
    if (d == detect) {
        d = vga;
        m = vga_hi;
    }
    if (d != vga) {
        s.result = invalid_driver;
        return;
    }
    auto info = vga_mode(m);
    if (!info) {
        s.result = invalid_mode;
        return;
    }
    // Comes after the checks, so a bad driver or mode leaves running graphics untouched. If the
    // window then fails to open, graphics stay off.
    close();
    auto presenter = s.headless ? std::make_unique<Presenter>() : make_sdl_presenter();
    auto ctx = std::make_unique<Context>(m, *info, std::move(presenter));
    if (!ctx->presenter->open(ctx->fb)) {
        s.result = no_window;
        return;
    }
    s.ctx = std::move(ctx);
    if (s.ctx->presenter->takes_input())
        con::set_input_pump(&pump);
    if (!s.restore_registered) {
        con::at_restore(&on_restore);
        s.restore_registered = true;
    }
    driver = d;
    mode = m;
    s.result = ok;
}

void close()
{
    State& s = st();
    if (!s.ctx)
        return;
    // Mirrors start(), which sets the pump only for a presenter that takes input.
    if (s.ctx->presenter->takes_input())
        con::set_input_pump(nullptr);
    s.ctx.reset();
}

bool take_close_request()
{
    Context* c = st().ctx.get();
    // Asking clears the note, so one press is reported once.
    return c && c->presenter->take_close();
}

void press_close_button()
{
    if (Context* c = st().ctx.get()) {
        c->presenter->note_close();
        con::push_key(27, con::scan::esc);
    }
}

int result()
{
    int r = st().result;
    st().result = ok;
    return r;
}

void set_mode(int m)
{
    Context* c = need();
    if (!c)
        return;
    auto info = vga_mode(m);
    if (!info) {
        st().result = invalid_mode;
        return;
    }
    // Assigned in place: the pointer from current_framebuffer() still holds, but pixel pointers
    // from page() do not. Both page numbers and the background return to 0, and reset() must
    // follow because it reads the new size.
    c->fb = Framebuffer(*info);
    c->mode = m;
    c->reset();
    if (!c->presenter->open(c->fb)) {
        // Frees the context, so c must not be used after this.
        close();
        st().result = no_window;
    }
}

int mode()
{
    Context* c = need();
    // 0 is also the number of vga_lo; only result() tells the two apart.
    return c ? c->mode : 0;
}

int max_x()
{
    Context* c = need();
    return c ? c->fb.width() - 1 : 0;
}

int max_y()
{
    Context* c = need();
    return c ? c->fb.height() - 1 : 0;
}

int max_color()
{
    Context* c = need();
    return c ? c->fb.colors() - 1 : 0;
}

void set_visual_page(int page)
{
    Context* c = need();
    // Showing the page already visual returns at once, without a flip or its wait.
    if (!c || page < 0 || page >= c->fb.pages() || page == c->fb.visual())
        return;
    c->fb.set_visual(page);
    c->presenter->flip(c->fb);
}

void set_active_page(int page)
{
    Context* c = need();
    if (c && page >= 0 && page < c->fb.pages())
        c->fb.set_active(page);
}

int visual_page()
{
    Context* c = need();
    return c ? c->fb.visual() : 0;
}

int active_page()
{
    Context* c = need();
    return c ? c->fb.active() : 0;
}

void clear_device()
{
    Context* c = need();
    if (!c)
        return;
    Canvas cv = c->canvas(0);
    // Replaces the clip from canvas(), which may be just the viewport; the viewport itself stays
    // set.
    cv.clip = {0, 0, c->fb.width() - 1, c->fb.height() - 1};
    fill_clip(cv);
    c->x = c->y = 0;
    c->drawn();
}

void clear_viewport()
{
    Context* c = need();
    if (!c)
        return;
    Canvas cv = c->canvas(0);
    // Set explicitly, since with clipping off canvas() would give the whole page.
    cv.clip = c->viewport;
    fill_clip(cv);
    c->x = c->y = 0;
    c->drawn();
}

void set_viewport(int left, int top, int right, int bottom, bool clip)
{
    Context* c = need();
    if (!c || left < 0 || top < 0 || left > right || top > bottom || right >= c->fb.width() ||
        bottom >= c->fb.height())
        return;
    c->viewport = {left, top, right, bottom};
    c->clip = clip;
    c->x = c->y = 0;
}

void set_color(int color)
{
    if (Context* c = need())
        c->color = c->ink(color);
}

int color()
{
    Context* c = need();
    return c ? c->color : 0;
}

void set_bk_color(int color)
{
    Context* c = need();
    if (!c)
        return;
    c->fb.set_background(color & 15);
    // Index 0 now shows another colour on every page, the visual one too.
    c->presenter->drawn(c->fb);
}

int bk_color()
{
    Context* c = need();
    return c ? c->fb.background() : 0;
}

void put_pixel(int x, int y, int color)
{
    Context* c = need();
    if (!c)
        return;
    draw_pixel(c->canvas(c->ink(color)), x, y);
    c->drawn();
}

int get_pixel(int x, int y)
{
    Context* c = need();
    if (!c)
        return 0;
    // Widened before adding so that extreme coordinates cannot overflow. Only the page bounds
    // count, not the viewport's: with its left edge at 100, x = -10 reads column 90.
    long long px = static_cast<long long>(x) + c->viewport.left;
    long long py = static_cast<long long>(y) + c->viewport.top;
    if (px < 0 || py < 0 || px >= c->fb.width() || py >= c->fb.height())
        return 0;
    return c->fb.page(c->fb.active())[py * c->fb.width() + px];
}

void line(int x1, int y1, int x2, int y2)
{
    Context* c = need();
    if (!c)
        return;
    draw_line(c->canvas(), x1, y1, x2, y2);
    c->drawn();
}

void line_to(int x, int y)
{
    Context* c = need();
    if (!c)
        return;
    draw_line(c->canvas(), c->x, c->y, x, y);
    // Moves to the point asked for, even if clipping cut the line short.
    c->x = x;
    c->y = y;
    c->drawn();
}

void line_rel(int dx, int dy)
{
    if (Context* c = need())
        line_to(c->x + dx, c->y + dy);
}

void move_to(int x, int y)
{
    if (Context* c = need()) {
        c->x = x;
        c->y = y;
    }
}

void move_rel(int dx, int dy)
{
    if (Context* c = need()) {
        c->x += dx;
        c->y += dy;
    }
}

int get_x()
{
    Context* c = need();
    return c ? c->x : 0;
}

int get_y()
{
    Context* c = need();
    return c ? c->y : 0;
}

void rectangle(int left, int top, int right, int bottom)
{
    Context* c = need();
    if (!c)
        return;
    // One canvas serves all four sides and drawn() runs once, after the last.
    Canvas cv = c->canvas();
    draw_line(cv, left, top, right, top);
    draw_line(cv, right, top, right, bottom);
    draw_line(cv, right, bottom, left, bottom);
    draw_line(cv, left, bottom, left, top);
    c->drawn();
}

void circle(int x, int y, int radius)
{
    Context* c = need();
    if (!c || radius < 0)
        return;
    // Pixel height over width on a 4:3 display: 4 h / 3 w.
    const double aspect = 4.0 * c->fb.height() / (3.0 * c->fb.width());
    draw_ellipse(c->canvas(), x, y, radius, static_cast<int>(std::lround(radius * aspect)));
    c->drawn();
}

void draw_poly(std::span<const Point> points)
{
    Context* c = need();
    if (!c)
        return;
    Canvas cv = c->canvas();
    // Starting at 1 makes an empty span or a single point draw no line.
    for (std::size_t i = 1; i < points.size(); ++i)
        draw_line(cv, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    c->drawn();
}

void set_text_style(Direction direction)
{
    if (Context* c = need())
        c->direction = direction;
}

void set_text_justify(HJustify h, VJustify v)
{
    if (Context* c = need()) {
        c->h_justify = h;
        c->v_justify = v;
    }
}

void out_text_xy(int x, int y, std::string_view text)
{
    Context* c = need();
    if (!c)
        return;
    const long long length = static_cast<long long>(glyph_size) * static_cast<long long>(text.size());
    const bool vertical = c->direction == Direction::vertical;
    // Extent along x and y of the text's box.
    const long long w = vertical ? glyph_size : length;
    const long long h = vertical ? length : glyph_size;
    long long bx = x;
    long long by = y;
    if (vertical) {
        // Left puts the column in x - 8 to x - 1; right needs no shift, as the box then starts at
        // x.
        if (c->h_justify == HJustify::left)
            bx -= w;
        else if (c->h_justify == HJustify::centre)
            bx -= w / 2;
    } else {
        if (c->h_justify == HJustify::centre)
            bx -= w / 2;
        else if (c->h_justify == HJustify::right)
            bx -= w - 1;
    }
    // Shared by both directions, as h is already the text's length when vertical. Top needs no
    // shift.
    if (c->v_justify == VJustify::centre)
        by -= h / 2;
    else if (c->v_justify == VJustify::bottom)
        by -= h - 1;
    draw_text(c->canvas(), bx, by, text, vertical);
    c->drawn();
}

void out_text(std::string_view text)
{
    Context* c = need();
    if (!c)
        return;
    out_text_xy(c->x, c->y, text);
    // In the other styles the position stays, so repeated calls draw at the same point.
    if (c->direction == Direction::horizontal && c->h_justify == HJustify::left)
        c->x += text_width(text);
}

int text_width(std::string_view text) { return glyph_size * static_cast<int>(text.size()); }

int text_height(std::string_view) { return glyph_size; }

}  // namespace gfx
