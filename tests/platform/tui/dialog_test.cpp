/*
 * Runs modal dialogs and message boxes on scripted input and checks the command that closes them,
 * the view left in focus and the cells they draw. A script must contain something that closes the
 * dialog, or execute throws ScriptExhausted when the input runs out; one test uses that to read a
 * box that is still open. View rectangles are relative to the dialog, while clicks and cell reads
 * use screen positions, so the dialog's origin has to be added.
 */
#include <gtest/gtest.h>

#include <functional>

#include "console/headless.hpp"
#include "screen.hpp"
#include "tui/tui.hpp"

namespace {

TEST(Dialog, FrameTitleAndCloseBoxSitAtItsRectangle)
{
    con::HeadlessSession s;
    s->keys("\x1b");
    // Right and bottom edges are exclusive: the last column is 49 and the last row 11. Cells just
    // outside, at column 9 and at row 12, must stay blank.
    TDialog d(TRect(10, 3, 50, 12), "ABOUT");
    EXPECT_EQ(d.execute(), cmCancel);
    EXPECT_EQ(con::cell(10, 3).ch, 0xc9);
    EXPECT_EQ(con::cell(49, 3).ch, 0xbb);
    EXPECT_EQ(con::cell(10, 11).ch, 0xc8);
    EXPECT_EQ(con::cell(49, 11).ch, 0xbc);
    EXPECT_EQ(con::cell(10, 7).ch, 0xba);
    EXPECT_EQ(con::cell(9, 3).ch, ' ');
    EXPECT_EQ(con::cell(10, 12).ch, ' ');
    // The title with its blanks is 7 wide in a frame of 40, so it starts (40 - 7) / 2 = 16 columns
    // in, at 10 + 16 = 26.
    EXPECT_EQ(textAt(26, 3, 7), " ABOUT ");
    EXPECT_EQ(textAt(12, 3, 3), "[\xfe]");
    EXPECT_EQ(con::cell(20, 6).attr, con::make_attr(con::black, con::lightgray));
}

TEST(Dialog, CloseBoxClickCancels)
{
    con::HeadlessSession s;
    // The middle cell of the close box, which covers columns 12 to 14 of the top row.
    s->click(13, 3);
    TDialog d(TRect(10, 3, 50, 12), "T");
    EXPECT_EQ(d.execute(), cmCancel);
}

TEST(Dialog, ButtonsAnswerEnterEscHotLettersSpaceAndClicks)
{
    using Script = std::function<void(con::HeadlessBackend&)>;
    struct Case {
        const char* what;
        Script script;
        uint16_t result;
    };
    // Focus starts on OK, the first button inserted. Two Tabs reach No, and Enter then presses No
    // although OK is the default. Shift-Tab from OK wraps to No as well. The click adds the
    // dialog's origin 5,2 to the point 24,3, which lies inside the No button. A plain y works
    // because no input line is there to take it as text.
    const Case cases[] = {
        {"Enter presses the default", [](auto& in) { in.keys("\r"); }, cmOK},
        {"Esc cancels", [](auto& in) { in.keys("\x1b"); }, cmCancel},
        {"Alt and hot letter", [](auto& in) { in.alt('y'); }, cmYes},
        {"plain hot letter", [](auto& in) { in.keys("y"); }, cmYes},
        {"a focused button takes Enter", [](auto& in) { in.keys("\t\t\r"); }, cmNo},
        {"Space on the focused button", [](auto& in) { in.keys("\t "); }, cmYes},
        {"Shift-Tab wraps", [](auto& in) { in.ext(con::scan::shift_tab).keys("\r"); }, cmNo},
        {"click", [](auto& in) { in.click(5 + 24, 2 + 3); }, cmNo},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        TDialog d(TRect(5, 2, 45, 10), "Q");
        d.insert(new TButton(TRect(2, 3, 12, 5), "O~K~", cmOK, bfDefault));
        d.insert(new TButton(TRect(12, 3, 22, 5), "~Y~es", cmYes, bfNormal));
        d.insert(new TButton(TRect(22, 3, 32, 5), "~N~o", cmNo, bfNormal));
        EXPECT_EQ(d.execute(), c.result) << c.what;
    }
}

TEST(Dialog, ButtonFaceShadowAndDefaultColour)
{
    con::HeadlessSession s;
    s->keys("\x1b");
    TDialog d(TRect(0, 0, 40, 8), "B");
    auto* ok = new TButton(TRect(2, 3, 16, 5), "O~K~ (Enter)", cmOK, bfDefault);
    auto* other = new TButton(TRect(20, 3, 34, 5), "Cancel (Esc)", cmCancel, bfNormal);
    d.insert(other);
    d.insert(ok);
    EXPECT_EQ(d.execute(), cmCancel);
    // The button is 14 columns wide: 13 for the face and the last one for the shadow at the right.
    EXPECT_EQ(textAt(2, 3, 14), " OK (Enter)  \xdc");
    EXPECT_EQ(con::cell(15, 3).ch, 0xdc);
    // The lower shadow runs on the row below the face and is moved one column to the right, so
    // column 3 already shows it.
    EXPECT_EQ(con::cell(3, 4).ch, 0xdf);
    // The face starts at column 2 with a blank, O is at 3 and K at 4.
    EXPECT_EQ(con::cell(4, 3).attr, con::make_attr(con::yellow, con::green));  // hot letter K
    EXPECT_NE(con::cell(2, 3).attr, con::cell(21, 3).attr);  // default differs from a plain one
}

TEST(Dialog, TabOrderAndLabelsMoveTheFocus)
{
    struct Case {
        const char* what;
        std::function<void(con::HeadlessBackend&)> script;
        int current;  // 0 first line, 1 second line, 2 button
        const char* first;
    };
    // Labels are not stops for Tab: two Tabs go from the first line over the second to the button.
    // A plain hot letter works from the button, but a focused line takes it as text. The click
    // point is column 5 and row 1 + 4 = 5, because the dialog starts on row 1 and the second label
    // is on its row 4.
    const Case cases[] = {
        {"starts on the first", [](auto&) {}, 0, ""},
        {"Tab", [](auto& in) { in.keys("\t"); }, 1, ""},
        {"Tab Tab", [](auto& in) { in.keys("\t\t"); }, 2, ""},
        {"Tab wraps", [](auto& in) { in.keys("\t\t\t"); }, 0, ""},
        {"Shift-Tab", [](auto& in) { in.ext(con::scan::shift_tab); }, 2, ""},
        {"Alt-S", [](auto& in) { in.alt('s'); }, 1, ""},
        {"plain s from the button", [](auto& in) { in.keys("\t\ts"); }, 1, ""},
        {"plain s is typed in a line", [](auto& in) { in.keys("s"); }, 0, "s"},
        {"click on a label", [](auto& in) { in.click(2 + 3, 1 + 4); }, 1, ""},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        // Closing with Esc leaves current as it was, so the focus can be checked after execute.
        s->keys("\x1b");
        TDialog d(TRect(0, 1, 40, 12), "T");
        auto* first = new TInputLine(TRect(12, 2, 30, 3), 10);
        auto* second = new TInputLine(TRect(12, 4, 30, 5), 10);
        auto* button = new TButton(TRect(2, 7, 12, 9), "O~K~", cmOK, bfDefault);
        d.insert(first);
        d.insert(new TLabel(TRect(2, 2, 11, 3), "~F~irst", first));
        d.insert(second);
        d.insert(new TLabel(TRect(2, 4, 11, 5), "~S~econd", second));
        d.insert(button);
        // In the order of the numbers used by Case::current.
        TView* views[] = {first, second, button};
        EXPECT_EQ(d.execute(), cmCancel) << c.what;
        EXPECT_EQ(d.current, views[c.current]) << c.what;
        EXPECT_STREQ(first->data, c.first) << c.what;
    }
}

TEST(Dialog, LabelLightsWhenItsViewIsFocused)
{
    con::HeadlessSession s;
    // Tab moves the focus to the second line before Esc closes the dialog, so only the second
    // label may be lit.
    s->keys("\t\x1b");
    TDialog d(TRect(0, 0, 40, 10), "T");
    auto* first = new TInputLine(TRect(12, 2, 30, 3), 10);
    auto* second = new TInputLine(TRect(12, 4, 30, 5), 10);
    d.insert(first);
    d.insert(new TLabel(TRect(2, 2, 11, 3), "~F~irst", first));
    d.insert(second);
    d.insert(new TLabel(TRect(2, 4, 11, 5), "~S~econd", second));
    d.execute();
    EXPECT_EQ(textAt(2, 4, 8), " Second ");
    // Column 4 is the second letter of both labels, which avoids the hot letter and its different
    // colour.
    EXPECT_EQ(con::cell(4, 4).attr, con::make_attr(con::white, con::lightgray));
    EXPECT_EQ(con::cell(4, 2).attr, con::make_attr(con::black, con::lightgray));
}

TEST(Dialog, ViewsOutsideTheDialogAreClippedButStillAct)
{
    struct Case {
        const char* keys;
        uint16_t result;
    };
    for (const Case& c : {Case{"\r", cmOK}, Case{"\x1b", cmCancel}}) {
        con::HeadlessSession s;
        s->keys(c.keys);
        // Five rows high, screen rows 3 to 7. The buttons at rows 6 and 7 inside it would fall on
        // screen rows 9 and 10, below the frame. Nothing may be drawn there, yet Enter and Esc
        // must still reach them.
        TDialog d(TRect(10, 3, 50, 8), "COLORS");
        d.insert(new TStaticText(TRect(2, 2, 38, 3), "inside"));
        d.insert(new TButton(TRect(2, 6, 16, 8), "O~K~ (Enter)", cmOK, bfDefault));
        d.insert(new TButton(TRect(20, 6, 34, 8), "Cancel (Esc)", cmCancel, bfNormal));
        EXPECT_EQ(d.execute(), c.result);
        EXPECT_EQ(textAt(12, 5, 6), "inside");
        EXPECT_EQ(textAt(10, 9, 40), std::string(40, ' '));
        EXPECT_EQ(textAt(10, 10, 40), std::string(40, ' '));
        EXPECT_EQ(con::cell(10, 7).ch, 0xc8);
    }
}

TEST(Dialog, StaticTextCentresAndBreaksLines)
{
    con::HeadlessSession s;
    s->keys("\x1b");
    TDialog d(TRect(0, 0, 30, 8), "");
    // The leading \x03 centres its own line only: "Mid" gets (20 - 3) / 2 = 8 blanks in front and
    // the next line starts at the left again. The last line has 23 characters for 20 columns and
    // breaks between words, after "four".
    d.insert(new TStaticText(TRect(1, 1, 21, 6), "\x03Mid\nleft side\none two three four five"));
    d.execute();
    EXPECT_EQ(textAt(1, 1, 20), "        Mid         ");
    EXPECT_EQ(textAt(1, 2, 20), "left side           ");
    EXPECT_EQ(textAt(1, 3, 20), "one two three four  ");
    EXPECT_EQ(textAt(1, 4, 20), "five                ");
}

TEST(MessageBox, ShowsTitleTextAndOneOkButton)
{
    struct Case {
        uint16_t kind;
        const char* title;
    };
    for (const Case& c : {Case{mfError, " Error "}, Case{mfInformation, " Information "}}) {
        con::HeadlessSession s;
        s->keys("\r");
        EXPECT_EQ(messageBox("Weights Saved", c.kind | mfOKButton), cmOK);
        // The whole screen is searched, since the place of the box is not the subject here.
        // row_text counts rows from 1, unlike cell and textAt, which count from 0.
        std::string all;
        for (int r = 1; r <= 25; ++r)
            all += con::row_text(r);
        EXPECT_NE(all.find(c.title), std::string::npos);
        EXPECT_NE(all.find("Weights Saved"), std::string::npos);
        EXPECT_NE(all.find("OK"), std::string::npos);
        EXPECT_EQ(all.find("Cancel"), std::string::npos);
    }
}

TEST(MessageBox, CentredOnTheDesktopAndGoneAfterwards)
{
    con::HeadlessSession s;
    TApplication app;
    // With no key left the box stays up, so the screen can be read.
    EXPECT_THROW(messageBox(mfError | mfOKButton, "Problem opening file %.5s", "abcdefgh"), con::ScriptExhausted);
    // 40 x 9 centred on the desktop (rows 1 to 23): columns 20 to 59, rows 8 to 16.
    EXPECT_EQ(con::cell(20, 8).ch, 0xc9);
    EXPECT_EQ(con::cell(59, 16).ch, 0xbc);
    // The 7-column title starts 16 columns into the box: 20 + 16 = 36.
    EXPECT_EQ(textAt(36, 8, 7), " Error ");
    // Row 11 counted from 1 is cell row 10, the third row of the box. The %.5s in the format takes
    // only "abcde" from the argument.
    EXPECT_NE(con::row_text(11).find("Problem opening file abcde"), std::string::npos);
}

TEST(MessageBox, DesktopIsRedrawnWhenTheBoxCloses)
{
    con::HeadlessSession s;
    TApplication app;
    s->keys("\r");
    EXPECT_EQ(messageBox("x", mfInformation | mfOKButton), cmOK);
    // These are the rows and columns the box covered; all must show the desktop pattern again.
    for (int y = 8; y <= 16; ++y)
        EXPECT_EQ(textAt(20, y, 40), std::string(40, '\xb1')) << y;
}

}  // namespace
