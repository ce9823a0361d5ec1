// Input events in the PC form: keys with scan codes, mouse events, the scan code table.
#pragma once
#include <cstdint>

namespace con {

// A key in the PC form: ch is the character, 0 for an extended key whose
// meaning is then in scan.
struct KeyEvent {
    uint8_t ch = 0;
    uint8_t scan = 0;
};

enum class MouseAction : uint8_t { press, release, move };

struct MouseEvent {
    MouseAction action = MouseAction::press;
    uint8_t buttons = 1;        // 1 left, 2 right, 4 middle
    bool double_click = false;  // set on the second press of a quick pair
    int16_t x = 0;              // 0-based cell column
    int16_t y = 0;              // 0-based cell row
};

struct InputEvent {
    enum class Kind : uint8_t { none, key, mouse } kind = Kind::none;
    KeyEvent key{};
    MouseEvent mouse{};

    static InputEvent of_key(uint8_t ch, uint8_t scan) { InputEvent e; e.kind = Kind::key; e.key = {ch, scan}; return e; }
    static InputEvent of_mouse(MouseEvent m) { InputEvent e; e.kind = Kind::mouse; e.mouse = m; return e; }
};

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr uint8_t esc = 1, backspace = 14, tab = 15, enter = 28, space = 57;
constexpr uint8_t f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
constexpr uint8_t home = 71, up = 72, pgup = 73, left = 75, right = 77, end = 79, down = 80, pgdn = 81;
constexpr uint8_t ins = 82, del = 83;
constexpr uint8_t shift_tab = 15;
constexpr uint8_t ctrl_f4 = 97, ctrl_f9 = 102;
constexpr uint8_t ctrl_left = 115, ctrl_right = 116, ctrl_end = 117, ctrl_pgdn = 118, ctrl_home = 119, ctrl_pgup = 132;
constexpr uint8_t alt_f4 = 107;
// Alt plus a letter (PC keyboard rows).
uint8_t alt_letter(char letter);  // 0 when not a letter
char letter_of_alt(uint8_t scan);  // 0 when not an Alt-letter code
}  // namespace scan

}  // namespace con
