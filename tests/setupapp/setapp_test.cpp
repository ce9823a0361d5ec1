/*
 * Drives the setup application on a headless console with scripted keys and direct commands, then
 * checks the hooks called, the file name slots, quit_flag and the text on screen. A script is
 * queued before the application runs, because nobody can type later. When a dialog or message box
 * wants a key and the script has none left, con::ScriptExhausted is thrown, and the tests use that
 * to look at a box while it is still on screen. Names, slots and quit_flag are globals shared
 * between tests, so a test sets those it depends on first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "setup_records/file_slots.hpp"
#include "setupapp/setapp.hpp"
#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

// Records the hooks it is called through, with slot 0 at the time.
class ProbeApp : public TSetApp {
public:
    // TProgInit is a virtual base, so the most derived class has to initialise it; whatever
    // TSetApp passes to it is ignored here. Any further subclass must name its three factories
    // again.
    ProbeApp() : TProgInit(&TSetApp::initStatusLine, &TSetApp::initMenuBar, &TProgram::initDeskTop) {}
    // The overrides replace the base hooks without calling them, so a case sees that a hook was
    // reached and with which name, while no record is read or written and no list opens.
    void save_setup(char* n) override { note("save_setup", n); }
    void read_setup(char* n) override { note("read_setup", n); }
    void save_training_setup(char* n) override { note("save_training_setup", n); }
    void read_training_setup(char* n) override { note("read_training_setup", n); }
    void setup() override { calls.push_back("setup"); }
    void training_setup() override { calls.push_back("training_setup"); }
    void data_file_setup() override { calls.push_back("data_file_setup"); }
    // With slot 0 empty, saving "b.set" is recorded as "save_setup b.set []". The slot is read
    // during the call, which shows whether a command fills it before or after the hook runs. The
    // training hooks record slot 0 too, although their own name lives in slot 1.
    void note(const char* hook, const char* name)
    {
        calls.push_back(std::string(hook) + " " + name + " [" + ui_files[0] + "]");
    }
    std::vector<std::string> calls;
};

// A probe application in a scratch directory with the framework's slots emptied.
struct ProbeSession {
    ProbeSession()
    {
        // The table is global and outlives each session, so names left by an earlier case would
        // make a command skip the dialog that the next case types into.
        std::memset(framework_file_names, 0, sizeof framework_file_names);
        ui_files = framework_file_names;
        // Starting at 10 means that a case expecting 10 also covers commands that leave the flag
        // alone; the other codes must come from the command itself.
        quit_flag = 10;
        // Built in the body, after the session and directory members exist, since the application
        // draws on the headless screen as it starts.
        app = std::make_unique<ProbeApp>();
    }
    // The application goes first, while the console and the directory it uses are still there.
    ~ProbeSession() { app.reset(); }

    con::HeadlessSession session;
    test_support::ScratchDir dir;
    std::unique_ptr<ProbeApp> app;
};

TEST(SetApp, MenuBarAndStatusLine)
{
    Harness h;
    // The byte 0xf0 is the three-bar sign of code page 437, the title of the leftmost menu.
    EXPECT_EQ(textAt(0, 0, 45), "  \xf0  File  Run  Setup  Train  Data  Special  ");
    EXPECT_EQ(textAt(0, 24, 66), " Alt-Q Quit  F10 Menu  F3 Setup System  Ctrl-F9 Train  Ctrl-F4 Run");
}

TEST(SetApp, MenusKeysAndStatusLineReachTheCommands)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        std::vector<std::string> calls;
        system_response code;
    };
    // Hooks do not end the application, so those scripts close with Alt-Q. Commands that end it
    // have no closing key. In the Train case, Up wraps from the first item to the last. In the Run
    // case, F10 lands on the leftmost title, two steps right pass File and reach Run, then one
    // Enter opens the menu and the next takes its first item.
    const Case cases[] = {
        {"Alt-S opens at Setup System", [](auto& in) { in.alt('s').keys("\r").alt('q'); }, {"setup"}, 10},
        {"F3", [](auto& in) { in.ext(f3).alt('q'); }, {"setup"}, 10},
        {"Setup Training Rec by its letter", [](auto& in) { in.alt('t').keys("s").alt('q'); }, {"training_setup"}, 10},
        {"Setup Data", [](auto& in) { in.alt('d').keys("\r").alt('q'); }, {"data_file_setup"}, 10},
        {"Train menu ends at Train Network", [](auto& in) { in.alt('t').ext(up).keys("\r"); }, {}, 1},
        {"Ctrl-F9", [](auto& in) { in.ext(ctrl_f9); }, {}, 1},
        {"Ctrl-F4", [](auto& in) { in.ext(ctrl_f4); }, {}, 5},
        {"Run menu", [](auto& in) { in.ext(f10).ext(right).ext(right).keys("\r\r"); }, {}, 5},
        {"Special Item", [](auto& in) { in.alt('p').keys("\r"); }, {}, 9},
        {"Quit from the File menu", [](auto& in) { in.alt('f').keys("\r"); }, {}, 10},
        {"Alt-Q", [](auto& in) { in.alt('q'); }, {}, 10},
    };
    for (const Case& c : cases) {
        ProbeSession p;
        c.script(p.session.input());
        p.app->run();
        EXPECT_EQ(p.app->calls, c.calls) << c.what;
        EXPECT_EQ(quit_flag, c.code) << c.what;
        // Leftover keys would mean that the application ended before the script did.
        EXPECT_EQ(p.session->pending(), 0u) << c.what;
    }
}

TEST(SetApp, FileNameCommands)
{
    struct Case {
        const char* what;
        std::vector<int> preset;  // slots set to "<dir>/slotN" beforehand
        std::vector<uint16_t> commands;
        // Empty when the command must not ask for anything; a dialog opening anyway would run out
        // of keys and fail the case.
        const char* keys;
        std::vector<std::string> calls;  // "$" stands for the directory
        const char* box;                 // shown when the script ends, or nullptr
        system_response code;
        // Slots not listed here are not checked.
        std::vector<std::pair<int, std::string>> slots;
    };
    // In the first row two commands share one typed name: the first fills slot 0 with "$/a.set",
    // and the second must find it there, as no keys remain for another dialog. A relative name
    // comes back as a full path in the scratch directory.
    const Case cases[] = {
        {"Save Setup Rec asks once, then saves without asking", {}, {cmSaveSetup, cmSaveSetup}, "a.set\r",
         {"save_setup $/a.set [$/a.set]", "save_setup $/a.set [$/a.set]"}, nullptr, 10, {{0, "$/a.set"}}},
        {"Save Setup Rec cancelled", {}, {cmSaveSetup}, "\x1b", {}, "Invalid SETUP file name.", 10, {{0, ""}}},
        {"Save Setup Rec as saves first, then remembers", {}, {cmSaveSetupAs}, "b.set\r", {"save_setup $/b.set []"},
         nullptr, 10, {{0, "$/b.set"}}},
        // The dialog checked "w.set" and the command saved "w.set  ".
        {"Save Setup Rec as uses the name without its trailing blanks", {}, {cmSaveSetupAs}, "w.set  \r",
         {"save_setup $/w.set []"}, nullptr, 10, {{0, "$/w.set"}}},
        {"Open Setup Rec reads and opens the list; slot 0 stays", {0}, {cmOpenSetup}, "c.set\r",
         {"read_setup $/c.set [$/slot0]", "setup"}, nullptr, 10, {{0, "$/slot0"}}},
        {"Open Setup Rec cancelled", {}, {cmOpenSetup}, "\x1b", {}, "Invalid SETUP file name.", 10, {}},
        {"Save Training Rec cancelled", {}, {cmSaveTraining}, "\x1b", {}, "Invalid TRAINING SETUP file name.", 10, {}},
        {"Save Training Rec with a name", {1}, {cmSaveTraining}, "", {"save_training_setup $/slot1 []"}, nullptr, 10, {}},
        {"Save Training Rec as", {}, {cmSaveTrainingAs}, "0t.trc\r", {"save_training_setup $/0t.trc []"}, nullptr, 10,
         {{1, "$/0t.trc"}}},
        {"Open Training Rec", {}, {cmOpenTraining}, "t.trc\r", {"read_training_setup $/t.trc []", "training_setup"},
         nullptr, 10, {{1, ""}}},
        {"Create Training File asks for the name", {}, {cmCreateTrainingFile}, "n.trn\r", {}, nullptr, 6,
         {{4, "$/n.trn"}}},
        {"Create Training File cancelled", {}, {cmCreateTrainingFile}, "\x1b", {}, "Invalid TRAINING file name.", 10, {}},
        {"Edit Data File with both names ends at once", {6, 7}, {cmEditDataFile}, "", {}, nullptr, 7, {}},
        {"Edit Data File asks only for the missing one", {6}, {cmEditDataFile}, "e.dat\r", {}, nullptr, 7,
         {{7, "$/e.dat"}}},
        {"Edit Data File cancelled", {7}, {cmEditDataFile}, "\x1b", {}, "Invalid DATA file name.", 10, {}},
        {"New Data", {}, {cmNewData}, "d.dat\r", {}, nullptr, 8, {{7, "$/d.dat"}}},
        {"New Data cancelled", {}, {cmNewData}, "\x1b", {}, "Invalid DATA file name.", 10, {}},
        {"Save Weights as cancelled", {}, {cmSaveWeightsAs}, "\x1b", {}, "Invalid WEIGHTS file name.", 10, {}},
        {"Save Weights as without weights", {}, {cmSaveWeightsAs}, "w.wts\r", {}, "Out Wts File Name not Valid", 10, {}},
        {"Save Weights as to an unwritable place", {3}, {cmSaveWeightsAs}, "/nonexistent-dir/w.wts\r", {},
         "New Wts File Name not Valid", 10, {}},
        {"Save Weights as", {3}, {cmSaveWeightsAs}, "copy.wts\r", {}, "Weights Saved", 10, {}},
    };
    // Replaces every "$", as in "save_setup $/a.set [$/a.set]", which has two. Each search
    // restarts at the beginning, so dir itself must not contain a "$" or the loop would never end.
    auto expand = [](std::string s, const std::string& dir) {
        for (size_t at; (at = s.find('$')) != std::string::npos;)
            s.replace(at, 1, dir);
        return s;
    };
    for (const Case& c : cases) {
        ProbeSession p;
        const std::string dir = p.dir.path().string();
        for (int slot : c.preset) {
            std::string name = dir + "/slot" + std::to_string(slot);
            std::strcpy(ui_files[slot], name.c_str());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before a command looks at the file. Saving weights needs a real source in slot 3,
            // not just a name.
            std::ofstream(name) << "weights " << slot;
        }
        p.session->keys(c.keys);
        bool exhausted = false;
        // A message box left waiting throws out of send_command, which also skips any commands
        // still to come.
        try {
            for (uint16_t command : c.commands)
                send_command(*p.app, command);
        } catch (const con::ScriptExhausted&) {
            exhausted = true;
        }
        // Checked both ways: a case with a box must stop at it, and a case without one must finish
        // on its own.
        EXPECT_EQ(exhausted, c.box != nullptr) << c.what;
        if (c.box) {
            EXPECT_TRUE(screen_has(c.box)) << c.what;
        }
        std::vector<std::string> calls;
        for (const std::string& s : c.calls)
            calls.push_back(expand(s, dir));
        EXPECT_EQ(p.app->calls, calls) << c.what;
        EXPECT_EQ(quit_flag, c.code) << c.what;
        for (const auto& [slot, name] : c.slots)
            EXPECT_EQ(std::string(ui_files[slot]), expand(name, dir)) << c.what << " slot " << slot;
    }
    // The table stops at the "Weights Saved" box and does not look at the copy. Here the second
    // Enter closes that box, so send_command returns and the contents can be compared.
    ProbeSession p;
    std::strcpy(ui_files[3], p.dir.file("out.wts").c_str());
    std::ofstream(p.dir.file("out.wts")) << "1 2 3";
    p.session->keys("copy.wts\r\r");
    send_command(*p.app, cmSaveWeightsAs);
    std::ifstream copy(p.dir.file("copy.wts"));
    std::stringstream text;
    text << copy.rdbuf();
    EXPECT_EQ(text.str(), "1 2 3");
}

// With /dev/zero as Output Wts File Name the destination was replaced by an
// empty file with "Weights Saved"; onto its own name it was emptied.
TEST(SetApp, SaveWeightsAsCopiesOnlyAnOrdinaryFileAndNeverOntoItself)
{
    struct Case {
        const char* what;
        std::string source;  // "" for the copy's own name
        const char* box;
    };
    const Case cases[] = {
        {"from a device", "/dev/zero", "Out Wts File Name not Valid"},
        {"from a directory", "/", "Out Wts File Name not Valid"},
        {"onto its own source", "", "Weights Saved"},
    };
    for (const Case& c : cases) {
        ProbeSession p;
        const std::string target = p.dir.file("copy.wts");
        // The target already holds text, so a copy that truncates it before checking the source
        // shows up as a changed file.
        std::ofstream(target) << "old weights";
        std::strcpy(ui_files[3], (c.source.empty() ? target : c.source).c_str());
        p.session->keys(target + "\r");
        try {
            send_command(*p.app, cmSaveWeightsAs);
        } catch (const con::ScriptExhausted&) {
        }
        // The box is still on screen because the script held a single Enter, used up by the file
        // name.
        EXPECT_TRUE(screen_has(c.box)) << c.what;
        std::ifstream copy(target);
        std::stringstream text;
        text << copy.rdbuf();
        EXPECT_EQ(text.str(), "old weights") << c.what;
    }
}

TEST(SetApp, UnknownCommandsPassOn)
{
    Harness h;
    for (uint16_t command : {uint16_t{201}, uint16_t{220}, uint16_t{199}}) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        h.app->handleEvent(e);
        // A handler that takes an event clears it, which changes what to evNothing; still reading
        // evCommand means that the event was left for others.
        EXPECT_EQ(e.what, evCommand) << command;
    }
}

TEST(SetApp, AboutDialog)
{
    Harness h;
    std::strcpy(system_name, "Test System");
    // The dialog waits for a key that was never scripted, and the exception leaves it drawn for
    // the checks below.
    EXPECT_THROW(h.app->about_dialog(), con::ScriptExhausted);
    // 0xc9 and 0xbc are the top left and bottom right corners of a double frame in code page 437,
    // so the dialog spans columns 22 to 57 and rows 3 to 19.
    EXPECT_EQ(desk_char(22, 3), 0xc9);
    EXPECT_EQ(desk_char(57, 19), 0xbc);
    EXPECT_EQ(desk_text(36, 3, 7), " ABOUT ");
    struct Case {
        int row;
        const char* text;
    };
    for (const Case& c : {Case{2, "Learning Machines"}, Case{3, "Workbench"}, Case{5, "by"},
                          Case{7, "the Workbench authors"}, Case{9, "System Name:"}, Case{11, "Test System"}}) {
        // Each text starts half its length plus one left of the middle, 18 columns into the
        // dialog. For "by" that is 2 / 2 + 1 = 2, so column 22 + 18 - 2 = 38.
        int half = static_cast<int>(std::strlen(c.text)) / 2 + 1;
        EXPECT_EQ(desk_text(22 + 18 - half, 3 + c.row, static_cast<int>(std::strlen(c.text))), c.text) << c.text;
    }
    EXPECT_NE(desk_text(32, 16, 16).find("OK (Enter)"), std::string::npos) << desk_text(32, 16, 16);
}

TEST(SetApp, PrintsTheEnabledItemsCutTo80Characters)
{
    ProbeSession p;
    int16_t a = 5;
    int16_t b = 6;
    char longname[65];
    std::memset(longname, 'n', 64);
    longname[64] = '\0';
    auto* items = p.app->setup_list.items;
    items->insert(new tcolor_data_obj("First", &a, int_type, 5, 1, 0, 10, 0, 1, "", 1));
    items->insert(new tcolor_data_obj("Hidden", &b, int_type, 5, 1, 0, 10, 0, 0, "", 2));
    items->insert(new tcolor_data_obj("Input Wts File Name", longname, string_type, 30, 1, 0, 0, 0, 1, "*.WTS", 3));
    std::strcpy(system_name, "Test System");
    send_command(*p.app, cmPrintSetup);
    send_command(*p.app, cmPrintTraining);
    std::ifstream file(p.dir.file("PRINTER.TXT"), std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    std::string text;
    // Carriage returns are dropped so that the expected text can be written with plain line feeds.
    for (char ch : all.str())
        if (ch != '\r')
            text += ch;
    // The label and its separator take 21 characters, leaving 59 of the 64 letters before the cut
    // at 80.
    std::string row = "Input Wts File Name: " + std::string(59, 'n');
    // The second listing follows the first in the same file, and with no training items it is just
    // its heading. "Hidden" is absent because it was created disabled.
    EXPECT_EQ(text, "\nTest System Parameters\n\nFirst:     5\n" + row + "\n\nTraining Parameters\n\n");
}

TEST(SetApp, APrinterThatCannotTakeTheListingIsReported)
{
    ProbeSession p;
    // /dev/full opens normally but fails every write with "no space left", so the error comes from
    // writing and not from opening.
    fs::create_symlink("/dev/full", p.dir.file("PRINTER.TXT"));
    EXPECT_THROW(send_command(*p.app, cmPrintSetup), con::ScriptExhausted);
    EXPECT_TRUE(screen_has("Problem writing file PRINTER.TXT"));
}

// Drops Special, ends the File menu after its first item and starts the
// Setup menu at Setup System, as the programs trim their menus.
class TrimmedApp : public TSetApp {
public:
    TrimmedApp() : TProgInit(&TSetApp::initStatusLine, &TrimmedApp::initMenuBar, &TProgram::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect bounds)
    {
        bounds.b.y = bounds.a.y + 1;
        // Must run first: it builds the entries that the next lines relink.
        init_submenus();
        // Cutting a next link drops everything after that entry, while moving items, as for Setup,
        // drops what comes before. Dropped entries can no longer be reached from the bar, so
        // freeing them cannot rely on following its links.
        data_submenu->next = nullptr;
        save_wts_as_item->next = nullptr;
        setup_submenu->subMenu->items = setup_item;
        return new TMenuBar(bounds, new TMenu(*about_submenu));
    }
};

TEST(SetApp, TrimmedMenusShowWhatIsLinkedAndFreeTheRest)
{
    con::HeadlessSession s;
    quit_flag = 10;
    // This class keeps the base hooks, so the first item of the Setup menu runs the real setup().
    s->alt('s').keys("\r").alt('f').keys("\x1b").alt('q');
    auto* app = new TrimmedApp;
    EXPECT_EQ(textAt(0, 0, 45), "  \xf0  File  Run  Setup  Train  Data           ");
    app->run();
    TSetApp::destroy(app);
    // The sanitizer build checks that every dropped entry was freed.
}

// The same trimming through menu_bar.
class MenuBarApp : public TSetApp {
public:
    MenuBarApp() : TProgInit(&TSetApp::initStatusLine, &MenuBarApp::initMenuBar, &TProgram::initDeskTop) {}
    static void init_submenus()
    {
        // The qualified name matters: this function hides the base one, and an unqualified call
        // would recurse without end.
        TSetApp::init_submenus();
        data_submenu->next = nullptr;
        save_wts_as_item->next = nullptr;
        setup_submenu->subMenu->items = setup_item;
    }
    static TMenuBar* initMenuBar(TRect bounds) { return menu_bar(bounds, &MenuBarApp::init_submenus); }
};

TEST(SetApp, MenuBarIsOneRowOverTheMenusTheProgramBuilds)
{
    con::HeadlessSession s;
    quit_flag = 10;
    s->alt('q');
    auto* app = new MenuBarApp;
    EXPECT_EQ(textAt(0, 0, 45), "  \xf0  File  Run  Setup  Train  Data           ");
    // Row 1 must already show the desktop pattern, which proves that the bar took just one row
    // although initMenuBar passes its bounds on uncut.
    EXPECT_EQ(textAt(0, 1, 45), std::string(45, '\xb1'));
    app->run();
    TSetApp::destroy(app);
}

TEST(SetApp, DisablesTheSetupItemsByNumber)
{
    ProbeSession p;
    int16_t values[3] = {1, 2, 3};
    auto* items = p.app->setup_list.items;
    for (int16_t k = 0; k < 3; ++k)
        items->insert(new tcolor_data_obj("Item", &values[k], int_type, 5, 1, 0, 10, 0, 1, "", k + 1));
    // The numbers match the last constructor argument, not the position: 1 and 3 disable items 0
    // and 2, and 9 matches nothing and is ignored.
    p.app->disable_setup_items({1, 3, 9});
    EXPECT_EQ(items->item(0)->enabled, 0);
    EXPECT_EQ(items->item(1)->enabled, 1);
    EXPECT_EQ(items->item(2)->enabled, 0);
}

TEST(SetApp, SystemNameIsCutToFit)
{
    set_system_name("Broom Balancing");
    EXPECT_STREQ(system_name, "Broom Balancing");
    const std::string long_name(100, 'x');
    set_system_name(long_name.c_str());
    // One byte of the buffer is kept for the terminating zero.
    EXPECT_EQ(std::string(system_name), long_name.substr(0, system_name_size - 1));
    // Clears the global name so that later tests do not inherit the long one.
    set_system_name("");
}

}  // namespace
