// The window's keys in PC form, and whether SDL's video driver can show a window at all.
#pragma once
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/input.hpp"

namespace gfx {

// The PC form of a key pressed in the window, as the terminal delivers it;
// none for keys without one.
std::optional<con::KeyEvent> pc_key(SDL_Keycode key, uint16_t mod);

// Whether SDL's video driver puts a window on a display. Its invisible
// drivers, which SDL falls back to without a display, count only when the
// driver was asked for by name.
bool shows_window(std::string_view driver, bool driver_requested);
// Whether a display server can be there at all; without one SDL is not even
// started, so its libraries print nothing over the terminal.
bool display_possible(bool driver_requested, bool x11_display, bool wayland_display);

}  // namespace gfx
