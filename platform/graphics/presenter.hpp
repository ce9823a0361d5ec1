// What shows the visual page: the presenter interface and the SDL window behind it.
#pragma once
#include <memory>
#include <utility>

#include "framebuffer.hpp"

namespace gfx {

// Shows the visual page of a framebuffer. Methods do nothing by default,
// which is all that graphics in memory need.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Called at start and at every mode switch; false when nothing can be shown.
    virtual bool open(const Framebuffer&) { return true; }
    // Another page became visual: show it at the display's next refresh.
    virtual void flip(const Framebuffer&) {}
    // The visual page was drawn on: show it when the display is due, without waiting.
    virtual void drawn(const Framebuffer&) {}
    // Whether poll must run while the console waits for keys.
    virtual bool takes_input() const { return false; }
    virtual void poll(const Framebuffer&) {}

    // The window's close button: it reaches the program as Esc, and the
    // program may ask whether that Esc was a close.
    void note_close() { closed_ = true; }
    bool take_close() { return std::exchange(closed_, false); }

private:
    bool closed_ = false;
};

std::unique_ptr<Presenter> make_sdl_presenter();

}  // namespace gfx
