/*
 * A console backend that plays input from a script instead of a keyboard. The builder methods
 * append events and return the object, so calls can be chained. poll then hands the events out in
 * order and ends the run by exception when the script can no longer satisfy a wait.
 */
#include "console/headless.hpp"

namespace con {
namespace {
// Finite-timeout polls on an empty script before a test counts as hung.
constexpr int empty_poll_limit = 20'000'000;
}

HeadlessBackend& HeadlessBackend::key(uint8_t ch, uint8_t scan)
{
    script_.push_back(InputEvent::of_key(ch, scan));
    return *this;
}

HeadlessBackend& HeadlessBackend::keys(const std::string& text)
{
    for (char c : text) {
        uint8_t ch = static_cast<uint8_t>(c);
        uint8_t sc = 0;
        switch (ch) {
        case '\r': sc = scan::enter; break;
        case 27: sc = scan::esc; break;
        case '\b': sc = scan::backspace; break;
        case '\t': sc = scan::tab; break;
        case ' ': sc = scan::space; break;
        default: break;
        }
        key(ch, sc);
    }
    return *this;
}

HeadlessBackend& HeadlessBackend::ext(uint8_t sc) { return key(0, sc); }

HeadlessBackend& HeadlessBackend::alt(char letter) { return key(0, scan::alt_letter(letter)); }

HeadlessBackend& HeadlessBackend::mouse(MouseEvent m)
{
    script_.push_back(InputEvent::of_mouse(m));
    return *this;
}

HeadlessBackend& HeadlessBackend::click(int x, int y, bool double_click)
{
    MouseEvent m;
    m.x = static_cast<int16_t>(x);
    m.y = static_cast<int16_t>(y);
    m.action = MouseAction::press;
    m.double_click = double_click;
    mouse(m);
    m.action = MouseAction::release;
    // The double-click mark belongs to the press alone; the release repeats only the position.
    m.double_click = false;
    return mouse(m);
}

InputEvent HeadlessBackend::poll(int timeout_ms)
{
    if (!script_.empty()) {
        empty_polls_ = 0;
        InputEvent e = script_.front();
        script_.pop_front();
        return e;
    }
    // A wait without limit on an empty script could never end. Finite polls are counted, and each
    // delivered event resets the count.
    if (timeout_ms < 0 || ++empty_polls_ > empty_poll_limit)
        throw ScriptExhausted();
    elapsed_ += std::chrono::milliseconds(timeout_ms);
    return {};
}

// session_ owns the backend and backend_ is a plain pointer to it, so backend_ must be declared
// before session_ in the class.
HeadlessSession::HeadlessSession()
    : backend_(new HeadlessBackend), session_(std::unique_ptr<Backend>(backend_))
{
}

}  // namespace con
