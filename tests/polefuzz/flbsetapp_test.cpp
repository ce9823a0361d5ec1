/*
 * Drives the fuzzy broom program through scripted keys and checks its menus, setup list, printout,
 * record files and main loop. The fixture installs record() as the input pump, which stores the
 * whole screen under the number of script keys still unread, so a test picks a moment by counting
 * keys from the end of its script. Most tests call cycle(), one pass of handle_system, and look at
 * the code it returns. The program's state lives in globals such as quit_flag, g_brm_setup and
 * framework_file_names, which SetUp resets and tests adjust before the cycle.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup_records/brmsetvr.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/headless.hpp"
#include "polefuzz/flbrmbal.hpp"
#include "polefuzz/flbsetapp.hpp"
#include "polefuzz/polefuzz.hpp"
#include "setup_records/file_slots.hpp"
#include "setupapp/setapp.hpp"
#include "support/foreign_record.hpp"
#include "support/scratch_dir.hpp"

namespace {

std::string whole_screen()
{
    std::string s;
    // The line breaks keep a search from matching across two rows. The first screen_cols
    // characters are the top row, which the menu bar checks rely on.
    for (int row = 1; row <= con::screen_rows; ++row)
        s += con::row_text(row) + "\n";
    return s;
}

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The program on the headless console and graphics, in a scratch directory,
// with the screen recorded each time it waits for the next scripted key:
// screen_at(n) is the screen with n keys of the script still unread.
class Polefuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        current = this;
        gfx::use_headless();
        initialize_brm_setup(&g_brm_setup);
        g_brm_setup.zero_theta_tolerance = 0.5f;
        std::strcpy(system_name, "Fuzzy Logic Broom Balancer");
        std::memset(framework_file_names, 0, sizeof framework_file_names);
        // Zero means the first start, which brings up the About box; tests that want to go
        // straight to the menus set another code.
        quit_flag = 0;
        con::set_input_pump(&Polefuzz::record);
    }
    void TearDown() override
    {
        // Remove the pump before clearing current, which record() dereferences.
        con::set_input_pump(nullptr);
        current = nullptr;
    }

    static void record()
    {
        Polefuzz& t = *current;
        // A later wait with the same count replaces the earlier screen, so the last one before the
        // next key is kept. A second cycle in one test overwrites the counts it shares with the
        // first.
        t.screens[t.session->pending()] = whole_screen();
    }

    // A count that was not recorded yields an empty string, in which shows() finds no text.
    const std::string& screen_at(std::size_t keys_left) { return screens[keys_left]; }

    system_response cycle()
    {
        system_response response = 0;
        handle_system(&response);
        return response;
    }

    static inline Polefuzz* current = nullptr;
    test_support::ScratchDir dir;
    con::HeadlessSession session;
    std::map<std::size_t, std::string> screens;
};

TEST_F(Polefuzz, FirstStartShowsAboutAndTheTrimmedMenus)
{
    // Ten keys with the final Alt-Q. Count 10 is the About box, 9 the bare menu bar after Enter,
    // and the boxes opened by Alt-F, Alt-R, Alt-S and Alt-P are seen at 8, 6, 4 and 2.
    session->keys("\r").alt('F').keys("\x1b").alt('R').keys("\x1b").alt('S').keys("\x1b").alt('P').keys("\x1b");
    session->alt('Q');
    EXPECT_EQ(cycle(), response_quit);

    const std::string& about = screen_at(10);
    EXPECT_TRUE(shows(about, "ABOUT")) << about;
    EXPECT_TRUE(shows(about, "Fuzzy Logic Broom Balancer")) << about;

    const std::string bar = screen_at(9).substr(0, con::screen_cols);
    EXPECT_FALSE(shows(screen_at(9), "ABOUT")) << screen_at(9);
    // The cast matters because plain char may be signed, and then 0xF0 would compare as a negative
    // number.
    EXPECT_EQ(static_cast<uint8_t>(bar[2]), 0xF0) << bar;  // the system menu's triple bar
    for (const char* title : {"File", "Run", "Setup", "Special"})
        EXPECT_TRUE(shows(bar, title)) << title << " in " << bar;
    for (const char* title : {"Train", "Data"})
        EXPECT_FALSE(shows(bar, title)) << title << " in " << bar;

    struct Case {
        std::size_t keys_left;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case menus[] = {
        {8, {"Quit", "Alt-Q"}, {"Save Weights"}},
        {6, {"Run Network", "Ctrl-F4"}, {}},
        {4,
         {"Open Setup Rec...", "Save Setup Rec", "Save Setup Rec as...", "Print Setup Rec", "Setup System...", "F3"},
         {"Training"}},
        {2, {"Special Item"}, {}},
    };
    for (const Case& c : menus) {
        const std::string& s = screen_at(c.keys_left);
        for (const std::string& text : c.present)
            EXPECT_TRUE(shows(s, text)) << text << " in\n" << s;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(shows(s, text)) << text << " in\n" << s;
    }
}

TEST_F(Polefuzz, AboutIsForTheFirstStartOnly)
{
    quit_flag = response_run;
    session->alt('Q');
    EXPECT_EQ(cycle(), response_quit);
    EXPECT_FALSE(shows(screen_at(1), "ABOUT")) << screen_at(1);
    EXPECT_TRUE(shows(screen_at(1), "Special")) << screen_at(1);
}

TEST_F(Polefuzz, SetupListShowsTheBroomItemsWithTheThresholdRelabelled)
{
    session->ext(con::scan::f3).keys("\x1b").alt('Q');
    quit_flag = response_quit;
    EXPECT_EQ(cycle(), response_quit);
    // With two keys left, F3 has been read and Esc has not, so the list is still open.
    const std::string& list = screen_at(2);
    for (const char* text : {"SETUP PARAMETERS", "Random Force: ", "System Force Incr: ", "User Force Incr: ",
                             "Zero Force Threshold: ", "0.5000"})
        EXPECT_TRUE(shows(list, text)) << text << " in\n" << list;
    // The record field keeps its name zero_theta_tolerance; the label alone differs in this
    // program.
    EXPECT_FALSE(shows(list, "Zero Theta Tolerance")) << list;
}

TEST_F(Polefuzz, CommandsEndTheCycleWithTheirCodes)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> scans;  // extended keys
        system_response expected;
    };
    const Case cases[] = {
        {"Ctrl-F4", {con::scan::ctrl_f4}, response_run},
        {"Ctrl-F9 on the status line", {con::scan::ctrl_f9}, response_train},
        {"Special Item", {con::scan::alt_letter('P')}, response_special},
        {"Alt-Q", {con::scan::alt_letter('Q')}, response_quit},
    };
    // No script below has a key for the About box, so the cycles must not count as a first start.
    quit_flag = response_quit;
    for (const Case& c : cases) {
        for (uint8_t sc : c.scans)
            session->ext(sc);
        // Alt-P just opens the box; Enter chooses its single item. The other keys give their
        // command directly.
        if (c.expected == response_special)
            session->keys("\r");
        EXPECT_EQ(cycle(), c.expected) << c.name;
        // The command itself must end the cycle, as no Alt-Q follows in the scripts that test
        // something else.
        EXPECT_EQ(session->pending(), 0u) << c.name;
    }
}

TEST_F(Polefuzz, PrintSetupRecListsTheFourItems)
{
    quit_flag = response_quit;
    session->alt('S').keys("p").alt('Q');
    cycle();
    const std::string printed = dir.read("PRINTER.TXT");
    EXPECT_TRUE(shows(printed, "Fuzzy Logic Broom Balancer Parameters")) << printed;
    std::size_t at = 0;
    for (const char* label : {"Random Force: ", "System Force Incr: ", "User Force Incr: ", "Zero Force Threshold: "}) {
        // Searching on from the previous hit enforces the order. Once a label is missing, at is
        // npos and the later searches fail too.
        at = printed.find(label, at);
        EXPECT_NE(at, std::string::npos) << label << " in order in\n" << printed;
    }
}

TEST_F(Polefuzz, SetupRecordSavesAsSixteenBytesAndReopens)
{
    // These values are exact in binary, so they can be compared for equality after the round trip.
    g_brm_setup = {1.25f, 2.5f, 7.75f, 0.125f};
    quit_flag = response_quit;
    session->alt('S').keys("a").keys("FUZZ.SET\r").alt('Q');
    cycle();
    const std::string bytes = dir.read("FUZZ.SET");
    // Stops the test on a wrong size, since the memcmp below reads 16 bytes.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(std::memcmp(bytes.data(), &g_brm_setup, 16), 0);
    EXPECT_TRUE(std::string(framework_file_names[0]).ends_with("/FUZZ.SET")) << framework_file_names[0];

    // Open shows the list at once with the values read.
    initialize_brm_setup(&g_brm_setup);
    session->alt('S').keys("o").keys("FUZZ.SET\r").keys("\x1b").alt('Q');
    cycle();
    const tbrm_setup_rec read = g_brm_setup;
    EXPECT_EQ(read.random_force, 1.25f);
    EXPECT_EQ(read.system_force_incr, 2.5f);
    EXPECT_EQ(read.user_force_incr, 7.75f);
    EXPECT_EQ(read.zero_theta_tolerance, 0.125f);
    const std::string& list = screen_at(2);
    // The list shows the forces with two decimals but the threshold with four.
    EXPECT_TRUE(shows(list, "User Force Incr:  7.75")) << list;
    EXPECT_TRUE(shows(list, "Zero Force Threshold:  0.1250")) << list;
}

TEST_F(Polefuzz, RecordFilesOfAnyLengthOrContentOpenSafely)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t changed;  // leading bytes of the record taken from the file
        float clamped;        // what a value from the file outside 0..10 becomes
    };
    // Four bytes 0xff make a NaN, which becomes 0. Four bytes 0x7f make about 3.4e38 and four
    // bytes 0x42 about 48.6; both lie above the limit and become 10.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"three bytes", "abc", 3, 0},
        {"NaN everywhere", std::string(16, '\xff'), 16, 0},
        {"huge values", std::string(16, '\x7f'), 16, 10},
        {"long", std::string(1000, '\x42'), 16, 10},
    };
    quit_flag = response_quit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("BAD.SET", c.bytes);
        initialize_brm_setup(&g_brm_setup);
        tbrm_setup_rec expected = g_brm_setup;
        // Starting from the defaults, a short file replaces just its own leading bytes. Three
        // bytes change part of random_force and leave its last byte and the other fields as they
        // were.
        std::memcpy(&expected, c.bytes.data(), c.changed);
        float values[4];
        std::memcpy(values, &expected, sizeof values);
        for (float& v : values)
            if (!(v >= 0 && v <= 10))
                v = c.clamped;
        std::memcpy(&expected, values, sizeof values);
        // The list opens right after the file is read, so Esc has to close it before Alt-Q.
        session->alt('S').keys("o").keys("BAD.SET\r").keys("\x1b").alt('Q');
        EXPECT_EQ(cycle(), response_quit);
        EXPECT_EQ(session->pending(), 0u);
        EXPECT_EQ(std::memcmp(&g_brm_setup, &expected, sizeof expected), 0);
        EXPECT_TRUE(shows(screen_at(2), "Zero Force Threshold:")) << screen_at(2);
    }
}

TEST_F(Polefuzz, ForeignRecordsAreReadWithinTheListsLimits)
{
    using test_support::ForeignField;
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // The second number of an entry is its byte offset in the 16-byte record; the last two are the
    // value stored and the value expected after reading. Thus 1e9 becomes 10, -0.0001 becomes 0,
    // NaN becomes 0, and 2.5 passes unchanged.
    const std::vector<ForeignField> cases[] = {
        {{"Random Force", 0, true, -5, 0},
         {"System Force Incr", 4, true, 1e9, 10},
         {"User Force Incr", 8, true, nan, 0},
         {"Zero Force Threshold", 12, true, -inf, 0}},
        {{"Random Force", 0, true, inf, 10},
         {"System Force Incr", 4, true, -0.0001, 0},
         {"User Force Incr", 8, true, 10.5, 10},
         {"Zero Force Threshold", 12, true, 2.5, 2.5}},
    };
    quit_flag = response_quit;
    // One application reads the records in turn, and the file is rewritten under the same name
    // before each read.
    auto* app = new tflbsetapp;
    char name[] = "FOREIGN.SET";
    for (const auto& fields : cases) {
        dir.write(name, test_support::foreign_image(16, fields));
        app->read_setup(name);
        test_support::expect_fields(&g_brm_setup, fields);
    }
    TSetApp::destroy(app);
}

// The whole program: notice, About, a run cancelled at its prompt, a broom
// game cancelled at its title screen, Quit; About only at the first start.
TEST_F(Polefuzz, MainLoopRunsTheComputationsAndReturnsZero)
{
    // Eight keys in all: x for the notice, Enter for About, Ctrl-F4 and Esc for the cancelled run,
    // Alt-P, Enter and Esc for the cancelled game, and Alt-Q. The counts from 8 down to 1 in the
    // checks below follow this order.
    session->keys("x\r").ext(con::scan::ctrl_f4).keys("\x1b");
    session->alt('P').keys("\r").keys("\x1b").alt('Q');
    EXPECT_EQ(polefuzz_main(), 0);
    EXPECT_EQ(session->pending(), 0u);
    EXPECT_EQ(+g_brm_setup.zero_theta_tolerance, 0.5f);
    EXPECT_EQ(+g_brm_setup.system_force_incr, 3.0f);
    EXPECT_TRUE(shows(screen_at(8), "Press key to continue: ")) << screen_at(8);
    EXPECT_TRUE(shows(screen_at(7), "ABOUT")) << screen_at(7);
    EXPECT_TRUE(shows(screen_at(5), "Press any key to start (esc to cancel): ")) << screen_at(5);
    // The menus are back after the cancelled run, this time without About.
    EXPECT_FALSE(shows(screen_at(4), "ABOUT")) << screen_at(4);
    EXPECT_TRUE(shows(screen_at(4), "Special")) << screen_at(4);
    EXPECT_TRUE(shows(screen_at(2), "Welcome to 'Broom Balance' !")) << screen_at(2);
    EXPECT_FALSE(shows(screen_at(1), "ABOUT")) << screen_at(1);
    EXPECT_TRUE(shows(screen_at(1), "Special")) << screen_at(1);
}

}  // namespace
