// Decoding the bytes a terminal sends into key and mouse events in the PC form.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/input.hpp"

// Turns the bytes a terminal sends (xterm and tmux escape sequences, SGR
// mouse reports, UTF-8) into key and mouse events in the PC form. Time is
// passed in, so the Esc wait and the double click can be tested.
namespace con::term {

using Clock = std::chrono::steady_clock;

class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds default_esc_wait{40};
    static constexpr std::chrono::milliseconds double_click_time{400};

    explicit KeyDecoder(std::chrono::milliseconds esc_wait = default_esc_wait) : esc_wait_(esc_wait) {}

    // Bytes as they arrived at time now.
    void feed(std::string_view bytes, Clock::time_point now);
    // The next complete event. A lone Esc, or a sequence cut short, waits
    // until esc_wait after its last byte: then the Esc is a key of its own
    // and a cut sequence is dropped.
    std::optional<InputEvent> next(Clock::time_point now);
    // Forgets the bytes fed and not yet taken as events.
    void discard() { pending_.clear(); }
    // When the bytes held back will be settled; none when nothing waits.
    std::optional<Clock::time_point> deadline() const;

private:
    InputEvent mouse_event(const MouseEvent& m);

    std::chrono::milliseconds esc_wait_;
    std::string pending_;
    Clock::time_point last_byte_{};
    // The last left press, for double clicks.
    bool have_press_ = false;
    Clock::time_point press_time_{};
    int16_t press_x_ = 0;
    int16_t press_y_ = 0;
};

}  // namespace con::term
