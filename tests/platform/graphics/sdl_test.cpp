/*
 * Checks the SDL side of graphics in two ways. Tables of cases cover the functions that translate
 * keys and decide whether a window can or does appear. The fixture tests then open a real window
 * on SDL's offscreen driver, push events into SDL's queue and read them back through the console,
 * which ties graphics and console session together.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "sdl_keys.hpp"

namespace {

TEST(WindowKeys, TranslateToThePcForm)
{
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        // An empty value means the key gives the program nothing. Keys without a character have ch
        // 0 and are known by their scan code, while letters come with scan 0.
        std::optional<std::pair<int, int>> pc;  // ch, scan
    };
    using P = std::pair<int, int>;
    // Shift and Caps Lock cancel each other for letters: f gives F with either one and f with
    // both.
    const Case cases[] = {
        {SDLK_LEFT, KMOD_NONE, P{0, 75}},
        {SDLK_RIGHT, KMOD_NONE, P{0, 77}},
        {SDLK_UP, KMOD_NONE, P{0, 72}},
        {SDLK_DOWN, KMOD_LSHIFT, P{0, 80}},
        {SDLK_ESCAPE, KMOD_NONE, P{27, 1}},
        {SDLK_RETURN, KMOD_NONE, P{13, 28}},
        {SDLK_KP_ENTER, KMOD_NONE, P{13, 28}},
        {SDLK_BACKSPACE, KMOD_NONE, P{8, 14}},
        {SDLK_SPACE, KMOD_NONE, P{' ', 57}},
        {SDLK_F1, KMOD_NONE, P{0, 59}},
        {SDLK_F10, KMOD_NONE, P{0, 68}},
        {SDLK_y, KMOD_NONE, P{'y', 0}},
        {SDLK_n, KMOD_RSHIFT, P{'N', 0}},
        {SDLK_f, KMOD_CAPS, P{'F', 0}},
        {SDLK_f, KMOD_CAPS | KMOD_LSHIFT, P{'f', 0}},
        {SDLK_7, KMOD_NONE, P{'7', 0}},
        {SDLK_MINUS, KMOD_NONE, P{'-', 0}},
        {SDLK_7, KMOD_LSHIFT, std::nullopt},
        {SDLK_c, KMOD_LCTRL, std::nullopt},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
        {SDLK_F11, KMOD_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        auto k = gfx::pc_key(c.key, c.mod);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(k.has_value(), c.pc.has_value()) << SDL_GetKeyName(c.key);
        if (k) {
            EXPECT_EQ(k->ch, c.pc->first) << SDL_GetKeyName(c.key);
            EXPECT_EQ(k->scan, c.pc->second) << SDL_GetKeyName(c.key);
        }
    }
}

TEST(WindowDriver, InvisibleDriversCountOnlyWhenAskedFor)
{
    struct Case {
        const char* driver;
        bool requested;
        bool window;
    };
    // The offscreen and dummy drivers show nothing to a user, so they count as a window only when
    // requested; x11 counts either way.
    const Case cases[] = {
        {"x11", false, true},      {"wayland", false, true}, {"offscreen", false, false},
        {"dummy", false, false},   {"offscreen", true, true}, {"dummy", true, true},
        {"x11", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::shows_window(c.driver, c.requested), c.window) << c.driver << " " << c.requested;
}

// Without DISPLAY or WAYLAND_DISPLAY SDL is not started: its libraries would
// print their complaints over the terminal screen.
TEST(WindowDriver, NoDisplayServerMeansNoWindowUnlessADriverIsNamed)
{
    struct Case {
        bool requested, x11, wayland, possible;
    };
    // One display server is enough, and a requested driver makes up for having none.
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, false, true, true},
        {true, false, false, true},   {true, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::display_possible(c.requested, c.x11, c.wayland), c.possible)
            << c.requested << c.x11 << c.wayland;
}

// The window presenter on SDL's offscreen driver, as the end-to-end runs use it.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef __SANITIZE_ADDRESS__
        // SDL's video start-up leaks in libraries it loads and unloads again,
        // which leaves nothing a suppression could name.
        GTEST_SKIP() << "SDL's window under AddressSanitizer";
#endif
        // Has to be set before SDL starts video, which is when the driver is chosen. It stays set
        // for the rest of the process.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A trial start, so that machines without this driver skip the tests instead of failing
        // them. It is undone at once, leaving gfx::start() to start video itself.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "SDL video cannot start here: " << SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void TearDown() override { gfx::close(); }

    // The modifiers stay zero, so the key counts as pressed without Shift or Ctrl. SDL copies the
    // event into its queue, so the local variable may go.
    static void push_key(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(OffscreenWindow, StartsFlipsAndCloses)
{
    int driver = gfx::detect;
    int mode = 0;
    gfx::start(driver, mode);
    ASSERT_EQ(gfx::result(), gfx::ok);
    gfx::set_mode(gfx::vga_med);
    ASSERT_EQ(gfx::result(), gfx::ok);
    // Draws on one page and then shows it, as an animation does: the pages used are 0, 1 and 0
    // again.
    for (int p = 1; p <= 3; ++p) {
        gfx::set_active_page((p + 1) % 2);
        gfx::clear_device();
        gfx::circle(100, 100, 20);
        gfx::set_visual_page((p + 1) % 2);
        EXPECT_EQ(gfx::visual_page(), (p + 1) % 2);
    }
    gfx::close();
    gfx::start(driver, mode);
    EXPECT_EQ(gfx::result(), gfx::ok) << "graphics start again after a close";
}

TEST_F(OffscreenWindow, KeysAndClosingReachTheConsole)
{
    // The console session comes first, since the window's keys are read through it.
    con::HeadlessSession session;
    int driver = gfx::detect;
    int mode = 0;
    gfx::start(driver, mode);
    ASSERT_EQ(gfx::result(), gfx::ok);

    // SDL numbers windows from 1 after video starts, and this is the first one made since then.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), program_invocation_short_name) << "the program's name";

    push_key(SDLK_LEFT);
    push_key(SDLK_y);
    ASSERT_TRUE(con::key_waiting());
    // The arrow key takes two reads, 0 and then its scan code 75, while y takes one.
    EXPECT_EQ(con::get_key(), 0);
    EXPECT_EQ(con::get_key(), 75);
    EXPECT_EQ(con::get_key(), 'y');
    EXPECT_FALSE(gfx::take_close_request()) << "keys are no close";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(con::get_key(), 27) << "closing the window answers like Esc";
    EXPECT_TRUE(gfx::take_close_request()) << "and is told apart from the Esc key";
    // Asking takes the request away, so one closing of the window is reported once.
    EXPECT_FALSE(gfx::take_close_request());
}

TEST_F(OffscreenWindow, EndOfTheConsoleSessionClosesGraphics)
{
    {
        // Nothing in this test closes graphics before the checks below; the end of this block,
        // where the session is destroyed, has to do it.
        con::HeadlessSession session;
        int driver = gfx::detect;
        int mode = 0;
        gfx::start(driver, mode);
        ASSERT_EQ(gfx::result(), gfx::ok);
    }
    EXPECT_EQ(gfx::max_x(), 0);
    EXPECT_EQ(gfx::result(), gfx::not_started);
}

}  // namespace
