/*
 * Drives input lines, radio buttons and check boxes through real dialogs with scripted keys and
 * clicks. Each test queues its input in a HeadlessSession first, then builds the dialog and calls
 * execute, which consumes the queue until a key or button closes the dialog. The control's fields
 * and the screen cells are read afterwards, while the dialog object still exists. Dialogs sit at
 * 0,0, so a view's rectangle inside the dialog is also its place on the screen.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "console/headless.hpp"
#include "screen.hpp"
#include "tui/tui.hpp"

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

TEST(InputLine, EditingKeys)
{
    using namespace con::scan;
    // One run: the starting text, the input to play, and the text expected in the line afterwards.
    struct Case {
        const char* what;
        const char* initial;
        Script script;
        const char* result;
    };
    // The preset text starts out selected, so a first typed letter or Backspace replaces or
    // removes all of it. Cases that edit at one place therefore press End, Home or Left first. In
    // the maxLen case twelve letters are typed and the first ten stay.
    const Case cases[] = {
        {"first key replaces the selected text", "xyz", [](auto& in) { in.keys("abc"); }, "abc"},
        {"Backspace at the end", "hello", [](auto& in) { in.ext(end).keys("\b"); }, "hell"},
        {"Backspace removes the selection", "hello", [](auto& in) { in.keys("\b"); }, ""},
        {"Left keeps the text", "hello", [](auto& in) { in.ext(left).keys("X"); }, "hellXo"},
        {"Home inserts in front", "hello", [](auto& in) { in.ext(home).keys("X"); }, "Xhello"},
        {"Right after Home", "hello", [](auto& in) { in.ext(home).ext(right).keys("X"); }, "hXello"},
        {"Del under the cursor", "hello", [](auto& in) { in.ext(home).ext(del); }, "ello"},
        {"Del removes the selection", "hello", [](auto& in) { in.ext(del); }, ""},
        {"Del at the end does nothing", "hello", [](auto& in) { in.ext(end).ext(del); }, "hello"},
        {"Ins overwrites", "hello", [](auto& in) { in.ext(home).ext(ins).keys("AB"); }, "ABllo"},
        {"Ins twice inserts again", "hello", [](auto& in) { in.ext(home).ext(ins).ext(ins).keys("A"); }, "Ahello"},
        {"maxLen limits", "", [](auto& in) { in.keys("abcdefghijkl"); }, "abcdefghij"},
        {"full line refuses", "abcdefghij", [](auto& in) { in.ext(end).keys("z"); }, "abcdefghij"},
        {"Space is a character", "a", [](auto& in) { in.ext(end).keys(" b"); }, "a b"},
    };
    for (const Case& c : cases) {
        // Declared before the dialog, so it is destroyed after it.
        con::HeadlessSession s;
        c.script(s.input());
        // Esc closes the dialog after the scripted keys; the edited text stays in the line and can
        // be checked.
        s->keys("\x1b");
        TDialog d(TRect(0, 0, 40, 6), "");
        auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
        d.insert(line);
        // Ten characters, the line's maxLen, plus the terminator.
        char buf[11] = {};
        std::snprintf(buf, sizeof buf, "%s", c.initial);
        line->setData(buf);
        EXPECT_EQ(d.execute(), cmCancel) << c.what;
        EXPECT_STREQ(line->data, c.result) << c.what;
        // Text begins one column inside the line's left edge, so a line at column 2 shows its
        // first character at column 3.
        EXPECT_EQ(textAt(3, 2, static_cast<int>(strlen(c.result))), c.result) << c.what;
    }
}

TEST(InputLine, LongTextScrollsWithArrows)
{
    con::HeadlessSession s;
    s->keys("abcdefghijklmnop").ext(con::scan::home).keys("\x1b");
    TDialog d(TRect(0, 0, 40, 6), "");
    auto* line = new TInputLine(TRect(2, 2, 10, 3), 30);  // 6 characters visible
    d.insert(line);
    d.execute();
    // Sixteen letters do not fit in six columns, so typing scrolls the line; Home must bring the
    // first visible position back to 0.
    EXPECT_EQ(line->firstPos, 0);
    // The eight cells are a blank margin, six letters, and a mark in the last column where more
    // text follows.
    EXPECT_EQ(textAt(2, 2, 8), " abcdef\x10");
    EXPECT_EQ(con::cursor_shape(), con::CursorShape::normal);
}

TEST(InputLine, LeavesEnterTabAndEscToTheDialog)
{
    con::HeadlessSession s;
    // Tab moves from the line to the button and Enter presses it. Neither may end up in the text,
    // which stays "12".
    s->keys("12\t\r");
    TDialog d(TRect(0, 0, 40, 8), "");
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    d.insert(line);
    auto* ok = new TButton(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault);
    d.insert(ok);
    EXPECT_EQ(d.execute(), cmOK);
    EXPECT_EQ(d.current, ok);
    EXPECT_STREQ(line->data, "12");
}

// A line that swallows every key but digits, as a numeric entry does.
class DigitLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    void handleEvent(TEvent& event) override
    {
        // Everything that is not a digit is cleared, Alt combinations included, so a hot key can
        // only work if its owner sees the event before this line does. Events other than key
        // presses go on to TInputLine.
        if (event.what == evKeyDown && !std::isdigit(event.keyDown.charScan.charCode)) {
            clearEvent(event);
            return;
        }
        TInputLine::handleEvent(event);
    }
};

TEST(InputLine, AltHotKeysActBeforeTheFocusedLine)
{
    struct Case {
        const char* what;
        Script script;
        uint16_t result;
        const char* data;
    };
    // Each script ends with the Alt letter of a button, so no closing Esc is queued. In "1k2x" the
    // k and x are swallowed by the line: OK is not pressed and the data is "12".
    const Case cases[] = {
        {"Alt-K presses OK", [](auto& in) { in.keys("12").alt('k'); }, cmOK, "12"},
        {"plain k is swallowed", [](auto& in) { in.keys("1k2x").alt('c'); }, cmCancel, "12"},
        {"Alt-E from the button focuses the line", [](auto& in) { in.keys("\t").alt('e').keys("7").alt('k'); }, cmOK, "7"},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        TDialog d(TRect(0, 0, 40, 8), "");
        auto* line = new DigitLine(TRect(12, 2, 20, 3), 6);
        d.insert(line);
        // The label is tied to the line, so its hot letter E moves the focus there.
        d.insert(new TLabel(TRect(2, 2, 11, 3), "~E~nter:", line));
        d.insert(new TButton(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        d.insert(new TButton(TRect(14, 4, 24, 6), "~C~ancel", cmCancel, bfNormal));
        EXPECT_EQ(d.execute(), c.result) << c.what;
        EXPECT_STREQ(line->data, c.data) << c.what;
    }
}

TEST(Cluster, RadioButtonsFollowArrowsHotLettersAndClicks)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        uint16_t value;
    };
    // Items count from 0: Red 0, Green 1, Blue 2, and each run starts on Green. Down gives 2 and a
    // second Down wraps to 0. The click at row 4 hits the third row of a cluster that starts at
    // row 2, so it chooses 2.
    const Case cases[] = {
        {"preset", [](auto&) {}, 1},
        {"Down", [](auto& in) { in.ext(down); }, 2},
        {"Down wraps", [](auto& in) { in.ext(down).ext(down); }, 0},
        {"Up", [](auto& in) { in.ext(up); }, 0},
        {"Alt letter", [](auto& in) { in.alt('b'); }, 2},
        {"plain letter", [](auto& in) { in.keys("r"); }, 0},
        {"click", [](auto& in) { in.click(5, 4); }, 2},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        s->keys("\x1b");
        TDialog d(TRect(0, 0, 30, 8), "");
        auto* rb = new TRadioButtons(TRect(2, 2, 20, 5),
                                     new TSItem("~R~ed", new TSItem("~G~reen", new TSItem("~B~lue", nullptr))));
        d.insert(rb);
        uint16_t preset = 1;
        rb->setData(&preset);
        d.execute();
        // 99 matches no button, so the check fails if getData leaves v untouched.
        uint16_t v = 99;
        rb->getData(&v);
        EXPECT_EQ(v, c.value) << c.what;
        EXPECT_EQ(rb->sel, c.value) << c.what;
        // Each item has its own row, so the mark must be on row 2 plus the value.
        EXPECT_EQ(textAt(2, 2 + c.value, 5), " (\x07) ") << c.what;
    }
}

TEST(Cluster, CheckBoxesToggleBits)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        uint16_t value;
    };
    // Bit 0 is Red, bit 1 Green, bit 2 Blue, and only Blue is set at the start. Space on Red gives
    // 0b101, Down and Space sets Green for 0b110, and the letter b clears Blue for 0.
    const Case cases[] = {
        {"Space", [](auto& in) { in.keys(" "); }, 0b101},
        {"Down Space", [](auto& in) { in.ext(down).keys(" "); }, 0b110},
        {"hot letter toggles off", [](auto& in) { in.keys("b"); }, 0b000},
        {"Alt letter", [](auto& in) { in.alt('g'); }, 0b110},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        s->keys("\x1b");
        TDialog d(TRect(0, 0, 30, 8), "");
        auto* cb = new TCheckBoxes(TRect(2, 2, 20, 5),
                                   new TSItem("~R~ed", new TSItem("~G~reen", new TSItem("~B~lue", nullptr))));
        d.insert(cb);
        uint16_t preset = 0b100;
        cb->setData(&preset);
        d.execute();
        EXPECT_EQ(cb->value, c.value) << c.what;
        // Looks at the row of the first item only, so the expected mark depends on bit 0 alone.
        EXPECT_EQ(textAt(2, 2, 10), (c.value & 1) ? " [X] Red  " : " [ ] Red  ") << c.what;
    }
}

}  // namespace
