#include "keydecode.hpp"

#include <array>
#include <cstddef>
#include <vector>

#include "runtime/cp437.hpp"
#include "runtime/utf8.hpp"

namespace con::term {
namespace {

enum class Status { key, mouse, more, drop };

// One step of decoding: what the bytes at the front mean and how many of
// them it took.
struct Parse {
    Status status = Status::drop;
    std::size_t used = 0;
    KeyEvent key{};
    MouseEvent mouse{};
};

Parse key_of(std::size_t used, uint8_t ch, uint8_t sc)
{
    Parse p;
    p.status = Status::key;
    p.used = used;
    p.key = {ch, sc};
    return p;
}

Parse ext_of(std::size_t used, uint8_t sc) { return key_of(used, 0, sc); }

Parse drop(std::size_t used)
{
    Parse p;
    p.used = used;
    return p;
}

Parse more() { return Parse{Status::more, 0, {}, {}}; }

// A single byte below 0x80 as a key.
Parse plain_key(uint8_t b)
{
    switch (b) {
    case 0: return drop(1);  // Ctrl-Space would read as an extended key
    case '\r': return key_of(1, '\r', scan::enter);
    case 8:
    case 127: return key_of(1, 8, scan::backspace);
    case '\t': return key_of(1, '\t', scan::tab);
    case ' ': return key_of(1, ' ', scan::space);
    default: return key_of(1, b, 0);
    }
}

bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Keys named by the final byte of a CSI or SS3 sequence, or by the number
// of a CSI ... ~ sequence. Function keys are given as 1..10 so that their
// modified forms can be computed.
struct Named {
    uint8_t scan = 0;  // 0: not an extended key of ours
    int fkey = 0;      // 1..10 for F1..F10
};

Named by_final(uint8_t final)
{
    switch (final) {
    case 'A': return {scan::up};
    case 'B': return {scan::down};
    case 'C': return {scan::right};
    case 'D': return {scan::left};
    case 'H': return {scan::home};
    case 'F': return {scan::end};
    case 'P': return {0, 1};
    case 'Q': return {0, 2};
    case 'R': return {0, 3};
    case 'S': return {0, 4};
    default: return {};
    }
}

Named by_number(int n)
{
    switch (n) {
    case 1:
    case 7: return {scan::home};
    case 2: return {scan::ins};
    case 3: return {scan::del};
    case 4:
    case 8: return {scan::end};
    case 5: return {scan::pgup};
    case 6: return {scan::pgdn};
    case 11: case 12: case 13: case 14: case 15: return {0, n - 10};
    case 17: case 18: case 19: case 20: case 21: return {0, n - 11};
    default: return {};
    }
}

// xterm modifier parameter: 1 none, 2 Shift, 3 Alt, 5 Ctrl (others
// combine them). Returns the PC scan code, 0 when the PC has no such key.
uint8_t with_modifier(Named k, int mod)
{
    if (k.fkey) {
        int base = 0;
        switch (mod) {
        case 1: base = scan::f1; break;
        case 2: base = 84; break;  // Shift-F1
        case 5: base = 94; break;  // Ctrl-F1
        case 3: base = 104; break; // Alt-F1
        default: return 0;
        }
        return static_cast<uint8_t>(base + k.fkey - 1);
    }
    if (mod == 1 || mod == 2)
        return k.scan;  // Shift does not change these keys on the PC
    if (mod != 5)
        return 0;
    switch (k.scan) {
    case scan::left: return scan::ctrl_left;
    case scan::right: return scan::ctrl_right;
    case scan::home: return scan::ctrl_home;
    case scan::end: return scan::ctrl_end;
    case scan::pgup: return scan::ctrl_pgup;
    case scan::pgdn: return scan::ctrl_pgdn;
    default: return 0;
    }
}

// Numeric parameters separated by ';'; empty ones are 0. False when the
// text holds anything else (private markers, intermediates).
bool numbers(std::string_view text, std::vector<int>& out)
{
    out.assign(1, 0);
    for (char c : text) {
        if (c == ';')
            out.push_back(0);
        else if (c >= '0' && c <= '9') {
            if (out.back() > 100000)
                return false;
            out.back() = out.back() * 10 + (c - '0');
        } else
            return false;
    }
    return true;
}

int modifier(const std::vector<int>& p) { return p.size() > 1 && p[1] > 0 ? p[1] : 1; }

// SGR mouse report: "<b;x;y" with final M (press) or m (release).
Parse sgr_mouse(std::string_view params, uint8_t final, std::size_t used)
{
    std::vector<int> p;
    if (!numbers(params.substr(1), p) || p.size() != 3 || p[1] < 1 || p[2] < 1)
        return drop(used);
    int b = p[0];
    if (b & 64)
        return drop(used);  // wheel
    static constexpr std::array<uint8_t, 4> button_bits = {1, 4, 2, 0};  // left, middle, right, none
    Parse r;
    r.status = Status::mouse;
    r.used = used;
    r.mouse.buttons = button_bits[b & 3];
    r.mouse.action = (b & 32) ? MouseAction::move : final == 'M' ? MouseAction::press : MouseAction::release;
    r.mouse.x = static_cast<int16_t>(p[1] - 1);
    r.mouse.y = static_cast<int16_t>(p[2] - 1);
    return r;
}

Parse from_named(Named k, int mod, std::size_t used)
{
    uint8_t sc = with_modifier(k, mod);
    return sc ? ext_of(used, sc) : drop(used);
}

// s starts with ESC [.
Parse csi(std::string_view s, bool settle)
{
    std::size_t n = s.size();
    if (n == 2)
        return settle ? drop(2) : more();
    if (s[2] == '[') {  // Linux console: ESC [ [ A..E are F1..F5
        if (n == 3)
            return settle ? drop(3) : more();
        uint8_t c = static_cast<uint8_t>(s[3]);
        return c >= 'A' && c <= 'E' ? ext_of(4, static_cast<uint8_t>(scan::f1 + (c - 'A'))) : drop(4);
    }
    if (s[2] == 'M') {  // X10 mouse report: three raw bytes follow
        if (n < 6)
            return settle ? drop(n) : more();
        return drop(6);
    }
    std::size_t i = 2;
    while (i < n && s[i] >= 0x30 && s[i] <= 0x3f)
        ++i;
    while (i < n && s[i] >= 0x20 && s[i] <= 0x2f)
        ++i;
    if (i == n)
        return settle ? drop(n) : more();
    uint8_t final = static_cast<uint8_t>(s[i]);
    if (final < 0x40 || final > 0x7e)
        return drop(i);  // broken off; the stray byte starts afresh
    std::size_t used = i + 1;
    std::string_view params = s.substr(2, i - 2);
    if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm'))
        return sgr_mouse(params, final, used);
    std::vector<int> p;
    if (!numbers(params, p))
        return drop(used);
    if (final == '~')
        return from_named(by_number(p[0]), modifier(p), used);
    if (final == 'Z')
        return params.empty() ? ext_of(used, scan::shift_tab) : drop(used);
    return from_named(by_final(final), modifier(p), used);
}

// s starts with ESC O.
Parse ss3(std::string_view s, bool settle)
{
    std::size_t n = s.size();
    if (n == 2)
        return settle ? key_of(2, 0, scan::alt_letter('o')) : more();
    std::size_t i = 2;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == n)
        return settle ? drop(n) : more();
    int mod = i > 2 ? s[i - 1] - '0' : 1;
    return from_named(by_final(static_cast<uint8_t>(s[i])), mod, i + 1);
}

Parse escape(std::string_view s, bool settle)
{
    if (s.size() == 1)
        return settle ? key_of(1, 27, scan::esc) : more();
    uint8_t c = static_cast<uint8_t>(s[1]);
    if (c == '[')
        return csi(s, settle);
    if (c == 'O')
        return ss3(s, settle);
    if (is_letter(c))
        return ext_of(2, scan::alt_letter(static_cast<char>(c)));
    if (c < 0x20 || c >= 0x7f)
        return key_of(1, 27, scan::esc);  // Esc, then a key of its own
    return drop(2);                       // Alt with a key the PC does not report
}

// Bytes that begin no character (stray continuation bytes, overlong forms,
// surrogates, a start broken off by a byte that then starts afresh) are
// dropped at once, like other bytes that make no key; only a character cut
// short by the end of what has arrived waits for the rest.
Parse utf8(std::string_view s, bool settle)
{
    const rt::Utf8Char c = rt::decode_utf8(s);
    if (c.status == rt::Utf8Char::Status::incomplete)
        return settle ? drop(c.used) : more();
    if (c.status == rt::Utf8Char::Status::invalid)
        return drop(c.used);
    // Only the upper half: a Unicode character that maps to a control code
    // of the PC (a smiley for Ctrl-A) is not that key.
    const int pc = rt::unicode_to_cp437(c.code);
    return pc >= 0x80 ? key_of(c.used, static_cast<uint8_t>(pc), 0) : drop(c.used);
}

Parse parse(std::string_view s, bool settle)
{
    uint8_t b = static_cast<uint8_t>(s[0]);
    if (b == 0x1b)
        return escape(s, settle);
    if (b < 0x80)
        return plain_key(b);
    return utf8(s, settle);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now)
{
    if (bytes.empty())
        return;
    pending_.append(bytes);
    last_byte_ = now;
}

std::optional<InputEvent> KeyDecoder::next(Clock::time_point now)
{
    while (!pending_.empty()) {
        Parse p = parse(pending_, now - last_byte_ >= esc_wait_);
        if (p.status == Status::more)
            return std::nullopt;
        pending_.erase(0, p.used);
        if (p.status == Status::key)
            return InputEvent::of_key(p.key.ch, p.key.scan);
        if (p.status == Status::mouse)
            return mouse_event(p.mouse);
    }
    return std::nullopt;
}

InputEvent KeyDecoder::mouse_event(const MouseEvent& m)
{
    if (m.action != MouseAction::press)
        return InputEvent::of_mouse(m);
    MouseEvent out = m;
    if (m.buttons != 1) {
        have_press_ = false;
        return InputEvent::of_mouse(out);
    }
    bool quick = have_press_ && last_byte_ - press_time_ <= double_click_time;
    if (quick && m.x == press_x_ && m.y == press_y_) {
        out.double_click = true;
        have_press_ = false;  // a third press starts a new pair
    } else {
        have_press_ = true;
        press_time_ = last_byte_;
        press_x_ = m.x;
        press_y_ = m.y;
    }
    return InputEvent::of_mouse(out);
}

std::optional<Clock::time_point> KeyDecoder::deadline() const
{
    if (pending_.empty())
        return std::nullopt;
    return last_byte_ + esc_wait_;
}

}  // namespace con::term
