/*
 * Runs a small menu application on a headless console, feeds it scripted keys and clicks, and
 * checks the commands it records or the cells it draws. Building a TestApp calls initMenuBar,
 * which stores the menu pieces in the global parts and reads trimMenus, so that flag must be set
 * before the app is constructed. Scripts that choose Quit let run() return. The drawing tests
 * leave Quit out and expect ScriptExhausted, so the screen can be read as it stood when the input
 * ran out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/headless.hpp"
#include "screen.hpp"
#include "tui/tui.hpp"

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

// Appends second to the chain of first, as the programs do.
TMenuItem& link(TMenuItem& first, TMenuItem& second)
{
    // Walks to the last item, so first may already head a chain and second may bring its own
    // followers. Returning first lets a call serve directly as the next argument of a TMenuItem.
    // An item must not be linked twice into one chain, or the chain becomes a loop and this walk
    // never ends.
    TMenuItem* p = &first;
    while (p->next)
        p = p->next;
    p->next = &second;
    return first;
}

// The pieces of the test menu, so that a test can relink them.
struct MenuParts {
    TSubMenu* file;
    TSubMenu* run;
    TSubMenu* setup;
    TSubMenu* special;
    TMenuItem* saveWeights;
    TMenuItem* quit;
    TMenuItem* droppedTail;  // what trimming cut off the File menu
};
// Overwritten by each initMenuBar call, so it describes the menu of the application built last.
MenuParts parts;
bool trimMenus = false;

// An application with a small menu and the usual status line; commands 200
// to 219 are recorded.
class TestApp : public TApplication {
public:
    // TProgInit is a virtual base, so the most derived class has to initialize it. The creators
    // run while the bases are being constructed and are therefore static functions.
    TestApp() : TProgInit(&TestApp::initStatusLine, &TestApp::initMenuBar, &TProgram::initDeskTop) {}

    static TStatusLine* initStatusLine(TRect r)
    {
        // Keeps the bottom row of the area: with b.y at 25 the line lies on row 24, where the
        // status line clicks below land.
        r.a.y = r.b.y - 1;
        // Command 209 has no menu item, so Ctrl-F9 reaches the program through this line alone.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-Q~ Quit", kbAltQ, cmQuit) +
                                      *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                      *new TStatusItem("~F3~ Setup System", kbF3, 204) +
                                      *new TStatusItem("~Ctrl-F9~ Train", kbCtrlF9, 209) +
                                      *new TStatusItem("~Ctrl-F4~ Run", kbCtrlF4, 203));
    }

    static TMenuBar* initMenuBar(TRect r)
    {
        r.b.y = r.a.y + 1;
        MenuParts& m = parts;
        m.quit = new TMenuItem("~Q~uit", cmQuit, kbAltQ, hcNoContext, "Alt-Q");
        // The next argument makes the chain Save Weights, separator, Quit before the menu is built
        // from its first item.
        m.saveWeights = new TMenuItem("S~a~ve Weights as...", 202, kbNoKey, hcNoContext, nullptr, &link(newLine(), *m.quit));
        m.file = new TSubMenu("~F~ile", kbAltF);
        // The second argument of TMenu is the default item, so File opens with Quit selected
        // although Save Weights comes first.
        m.file->subMenu = new TMenu(*m.saveWeights, *m.quit);
        auto* runItem = new TMenuItem("~R~un Network", 203, kbCtrlF4, hcNoContext, "Ctrl-F4");
        m.run = new TSubMenu("~R~un", kbAltR);
        m.run->subMenu = new TMenu(*runItem);
        auto* setupItem = new TMenuItem("~S~etup System...", 204, kbF3, hcNoContext, "F3");
        auto* openItem = new TMenuItem("~O~pen Setup Rec...", 208, kbNoKey, hcNoContext, nullptr, &link(newLine(), *setupItem));
        m.setup = new TSubMenu("~S~etup", kbAltS);
        m.setup->subMenu = new TMenu(*openItem, *setupItem);
        m.special = new TSubMenu("S~p~ecial", kbAltP);
        m.special->subMenu = new TMenu(*new TMenuItem("~S~pecial Item", 219, 0));
        m.file->next = m.run;
        m.run->next = m.setup;
        m.setup->next = m.special;
        if (trimMenus) {
            // Drop Special and end the File menu after its first item.
            m.setup->next = nullptr;
            // Keep the tail before cutting the link, or the separator and Quit could no longer be
            // reached and freed.
            m.droppedTail = m.saveWeights->next;
            m.saveWeights->next = nullptr;
        }
        return new TMenuBar(r, new TMenu(*m.file));
    }

    void handleEvent(TEvent& event) override
    {
        // The base class goes first: the menu bar and status line turn keys and clicks into
        // commands there, and what is still a command in the 200 to 219 range afterwards is
        // recorded. Quit lies outside that range, so it never appears in the list.
        TApplication::handleEvent(event);
        if (event.what == evCommand && event.message.command >= 200 && event.message.command <= 219) {
            commands.push_back(event.message.command);
            clearEvent(event);
        }
    }

    std::vector<uint16_t> commands;
};

TEST(MenuBar, KeysAndClicksChooseCommands)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        std::vector<uint16_t> commands;
    };
    // For example, Alt-S opens Setup on its default, 204; Up steps over the separator to 208, and
    // a second Up wraps to 204. A click at column 13 hits the S of Setup, and row 2 is the first
    // item below the box's top border, hence 208.
    const Case cases[] = {
        {"F10 Enter Enter takes the default item", [](auto& in) { in.ext(f10).keys("\r\r"); }, {}},
        {"F10 Right Down Enter", [](auto& in) { in.ext(f10).ext(right).ext(down).keys("\r").alt('q'); }, {203}},
        {"Alt letter opens at the default", [](auto& in) { in.alt('s').keys("\r").alt('q'); }, {204}},
        {"arrows skip separators", [](auto& in) { in.alt('s').ext(up).keys("\r").alt('q'); }, {208}},
        {"Up wraps", [](auto& in) { in.alt('s').ext(up).ext(up).keys("\r").alt('q'); }, {204}},
        {"Home goes back over a separator to the first item", [](auto& in) { in.alt('s').ext(home).keys("\r").alt('q'); }, {208}},
        {"End goes over a separator to the last item", [](auto& in) { in.alt('s').ext(up).ext(end).keys("\r").alt('q'); }, {204}},
        {"hot letter in a box", [](auto& in) { in.alt('f').keys("a").alt('q'); }, {202}},
        {"hot letter on the bar", [](auto& in) { in.ext(f10).keys("p\r").alt('q'); }, {219}},
        {"Right moves to the next box", [](auto& in) { in.alt('f').ext(right).keys("\r").alt('q'); }, {203}},
        {"Left wraps to the last box", [](auto& in) { in.alt('f').ext(left).keys("\r").alt('q'); }, {219}},
        {"Esc closes", [](auto& in) { in.alt('f').keys("\x1b\r").alt('q'); }, {}},
        {"F10 closes", [](auto& in) { in.ext(f10).ext(f10).keys("\r").alt('q'); }, {}},
        {"click on the bar and an item", [](auto& in) { in.click(13, 0).click(16, 2).alt('q'); }, {208}},
        {"click elsewhere closes", [](auto& in) { in.click(13, 0).click(60, 12).keys("\r").alt('q'); }, {}},
        {"item key with the menu closed", [](auto& in) { in.ext(ctrl_f4).alt('q'); }, {203}},
        {"status line keys", [](auto& in) { in.ext(f3).ext(ctrl_f9).ext(ctrl_f4).alt('q'); }, {204, 209, 203}},
        {"status line click", [](auto& in) { in.click(25, 24).click(60, 24).alt('q'); }, {204, 203}},
        {"status line key closes an open menu", [](auto& in) { in.alt('f').ext(f3).alt('q'); }, {204}},
    };
    for (const Case& c : cases) {
        // A new session for each case, declared before the app so that the app is destroyed while
        // the console still exists.
        con::HeadlessSession s;
        c.script(s.input());
        TestApp app;
        app.run();
        EXPECT_EQ(app.commands, c.commands) << c.what;
        // Catches an early Quit. In the Esc case, if the File box were still open, Enter would
        // choose its default Quit and leave Alt-Q unread.
        EXPECT_EQ(s->pending(), 0u) << c.what;
    }
}

TEST(MenuBar, DrawsTheBarTheBoxAndTheStatusLine)
{
    con::HeadlessSession s;
    s->alt('f');
    TestApp app;
    // The script holds no Quit, so the program asks for more input with the File box still open.
    EXPECT_THROW(app.run(), con::ScriptExhausted);
    EXPECT_EQ(textAt(0, 0, 28), "  File  Run  Setup  Special ");
    EXPECT_EQ(con::cell(2, 0).attr, con::make_attr(con::yellow, con::green));   // open, hot letter
    EXPECT_EQ(con::cell(13, 0).attr, con::make_attr(con::red, con::lightgray));  // closed, hot letter
    // The box hangs below "File": separator, key label on the right, default selected.
    EXPECT_EQ(textAt(1, 1, 22), "\xda" + std::string(20, '\xc4') + "\xbf");
    // The longest label has 18 characters; a blank on either side and the two borders make the box
    // 22 wide.
    EXPECT_EQ(textAt(1, 2, 22), "\xb3 Save Weights as... \xb3");
    EXPECT_EQ(textAt(1, 3, 22), "\xc3" + std::string(20, '\xc4') + "\xb4");
    EXPECT_EQ(textAt(1, 4, 22), "\xb3 Quit         Alt-Q \xb3");
    EXPECT_EQ(textAt(1, 5, 23), "\xc0" + std::string(20, '\xc4') + "\xd9\xb1");
    EXPECT_EQ(con::cell(4, 4).attr, con::make_attr(con::white, con::green));
    // Column 5 is the v of Save; column 4 would be the hot letter, which has its own colour.
    EXPECT_EQ(con::cell(5, 2).attr, con::make_attr(con::black, con::lightgray));
    EXPECT_EQ(textAt(0, 24, 38), " Alt-Q Quit  F10 Menu  F3 Setup System");
    EXPECT_EQ(con::cell(30, 12).ch, 0xb1);
}

TEST(MenuBar, BoxDisappearsWhenClosed)
{
    con::HeadlessSession s;
    s->alt('f').keys("\x1b");
    TestApp app;
    EXPECT_THROW(app.run(), con::ScriptExhausted);
    EXPECT_EQ(textAt(1, 2, 22), std::string(22, '\xb1'));
    EXPECT_EQ(con::cell(2, 0).attr, con::make_attr(con::red, con::lightgray));
}

TEST(MenuBar, RelinkedMenusShowOnlyWhatIsLinked)
{
    con::HeadlessSession s;
    // Alt-P must have no effect because Special is not linked; Alt-F then opens the shortened File
    // menu.
    s->alt('p').alt('f');
    trimMenus = true;
    {
        // The inner scope destroys the app before the unlinked items are freed, since its File
        // menu still has Quit as its default.
        TestApp app;
        EXPECT_THROW(app.run(), con::ScriptExhausted);
        EXPECT_EQ(textAt(0, 0, 28), "  File  Run  Setup          ");
        // The default (Quit) is no longer linked: the first item is preselected.
        EXPECT_EQ(textAt(1, 2, 23), "\xb3 Save Weights as... \xb3\xb1");
        EXPECT_EQ(con::cell(5, 2).attr, con::make_attr(con::white, con::green));
        EXPECT_EQ(textAt(1, 3, 22), "\xc0" + std::string(20, '\xc4') + "\xd9");
    }
    trimMenus = false;
    // What the program unlinked stays the program's to free.
    delete parts.special;
    for (TMenuItem* p = parts.droppedTail; p;) {
        // Read next before the delete, as the item is gone afterwards. The tail holds two items,
        // the separator and Quit.
        TMenuItem* next = p->next;
        delete p;
        p = next;
    }
}

}  // namespace
