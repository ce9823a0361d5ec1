/*
 * Turns SDL key presses into the character and scan code pairs that the console queue takes, and
 * decides whether a window can be used at all. The functions keep no state of their own. The
 * presenter calls display_possible before it starts SDL's video, shows_window once SDL has picked
 * a driver, and pc_key for each key-down event it polls.
 */
#include "sdl_keys.hpp"

namespace gfx {

std::optional<con::KeyEvent> pc_key(SDL_Keycode key, uint16_t mod)
{
    namespace scan = con::scan;
    const bool shift = mod & KMOD_SHIFT;
    switch (key) {
    case SDLK_ESCAPE: return con::KeyEvent{27, scan::esc};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return con::KeyEvent{13, scan::enter};
    case SDLK_BACKSPACE: return con::KeyEvent{8, scan::backspace};
    case SDLK_TAB: return shift ? con::KeyEvent{0, scan::shift_tab} : con::KeyEvent{9, scan::tab};
    case SDLK_SPACE: return con::KeyEvent{' ', scan::space};
    case SDLK_UP: return con::KeyEvent{0, scan::up};
    case SDLK_DOWN: return con::KeyEvent{0, scan::down};
    case SDLK_LEFT: return con::KeyEvent{0, scan::left};
    case SDLK_RIGHT: return con::KeyEvent{0, scan::right};
    case SDLK_HOME: return con::KeyEvent{0, scan::home};
    case SDLK_END: return con::KeyEvent{0, scan::end};
    case SDLK_PAGEUP: return con::KeyEvent{0, scan::pgup};
    case SDLK_PAGEDOWN: return con::KeyEvent{0, scan::pgdn};
    case SDLK_INSERT: return con::KeyEvent{0, scan::ins};
    case SDLK_DELETE: return con::KeyEvent{0, scan::del};
    default: break;
    }
    // Relies on the function keys being consecutive in both numberings: F3 is two past SDLK_F1 and
    // so becomes scan::f1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F10)
        return con::KeyEvent{0, static_cast<uint8_t>(scan::f1 + (key - SDLK_F1))};
    // Tested after the named keys, so Ctrl+Up still arrives as plain Up, while Ctrl, Alt or GUI
    // with a letter yields no key.
    if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))
        return std::nullopt;
    if (key >= SDLK_a && key <= SDLK_z) {
        // Shift and Caps Lock cancel each other: with exactly one of them on, 'c' becomes 'C';
        // with both, it stays 'c'.
        const bool upper = shift != static_cast<bool>(mod & KMOD_CAPS);
        return con::KeyEvent{static_cast<uint8_t>(upper ? key - SDLK_a + 'A' : key), 0};
    }
    // Other printable keys only unshifted: what Shift makes of them depends
    // on the keyboard layout.
    if (key > ' ' && key < 0x7f && !shift)
        return con::KeyEvent{static_cast<uint8_t>(key), 0};
    return std::nullopt;
}

bool shows_window(std::string_view driver, bool driver_requested)
{
    if (driver_requested)
        return true;
    return driver != "offscreen" && driver != "dummy";
}

bool display_possible(bool driver_requested, bool x11_display, bool wayland_display)
{
    return driver_requested || x11_display || wayland_display;
}

}  // namespace gfx
