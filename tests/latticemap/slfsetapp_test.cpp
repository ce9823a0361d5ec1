/*
 * Runs the menus and the setup list of latticemap on a headless console and checks the setup
 * record, its file and its printout. Most tests queue keys in the fixture's feeder, call cycle()
 * for one pass through the menus, and then look at slf_rec and at the screens saved before each
 * key. The record and the file names are globals, so the fixture resets them before each test.
 * Within one test the feeder goes on counting keys over several cycles, and mark() gives the
 * number from which the next cycle's screens count.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/headless.hpp"
#include "latticemap/feeder.hpp"
#include "latticemap/latticemap.hpp"
#include "latticemap/slfsetapp.hpp"
#include "setup_records/file_slots.hpp"
#include "setupapp/setapp.hpp"
#include "support/foreign_record.hpp"
#include "support/scratch_dir.hpp"

namespace {

using latticemap_test::KeyFeeder;
using namespace con::scan;

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

// The members are built in the order session, feed and destroyed in reverse, so the input pump is
// removed before the console session ends.
class Latticemap : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::use_headless();
        std::memset(&slf_rec, 0, sizeof slf_rec);
        initialize_self_org_setup(&slf_rec);
        std::strcpy(system_name, "Self Organizing Graphic Network");
        std::memset(framework_file_names, 0, sizeof framework_file_names);
        // With this value the cycle starts at the menu bar. The test of the first start sets it to
        // 0, which brings up About.
        quit_flag = response_quit;
    }

    // Handles one pass until a command ends it. The keys must be queued beforehand and end with
    // such a command: once the feeder is empty it hands over nothing more. A key left over means
    // that the pass ended too early.
    system_response cycle()
    {
        system_response response = 0;
        handle_system(&response);
        EXPECT_EQ(feed.pending(), 0u);
        return response;
    }

    test_support::ScratchDir dir;
    con::HeadlessSession session;
    KeyFeeder feed;
};

TEST_F(Latticemap, FirstStartShowsAboutAndAMenuBarEndingWithSetup)
{
    quit_flag = 0;
    // Key 0 closes About, and then each menu is opened with Alt and closed with Esc. The screens
    // before keys 2, 4 and 6, the three Esc keys, therefore show the File, Run and Setup menus
    // open.
    feed.keys("\r").alt('F').keys("\x1b").alt('R').keys("\x1b").alt('S').keys("\x1b").alt('Q');
    EXPECT_EQ(cycle(), response_quit);

    const std::string& about = feed.screen_before(0);
    EXPECT_TRUE(shows(about, "ABOUT")) << about;
    EXPECT_TRUE(shows(about, "Self Organizing Graphic Network")) << about;

    // The first screen_cols characters are the top row, so words elsewhere on the screen do not
    // count as titles.
    const std::string bar = feed.screen_before(1).substr(0, con::screen_cols);
    EXPECT_FALSE(shows(feed.screen_before(1), "ABOUT"));
    for (const char* title : {"File", "Run", "Setup"})
        EXPECT_TRUE(shows(bar, title)) << title << " in " << bar;
    for (const char* title : {"Train", "Data", "Special"})
        EXPECT_FALSE(shows(bar, title)) << title << " in " << bar;

    struct Case {
        std::size_t before_key;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case menus[] = {
        {2, {"Quit", "Alt-Q"}, {"Save Weights"}},
        {4, {"Run Network", "Ctrl-F4"}, {}},
        {6, {"Open Setup Rec...", "Save Setup Rec", "Save Setup Rec as...", "Print Setup Rec", "Setup System...", "F3"},
         {"Training"}},
    };
    for (const Case& c : menus) {
        const std::string& s = feed.screen_before(c.before_key);
        for (const std::string& text : c.present)
            EXPECT_TRUE(shows(s, text)) << text << " in\n" << s;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(shows(s, text)) << text << " in\n" << s;
    }
}

TEST_F(Latticemap, CommandsEndTheCycleWithTheirCodes)
{
    struct Case {
        const char* name;
        uint8_t scan;
        system_response expected;
    };
    // The commands are not carried out here; handle_system hands back their code. Ctrl-F9 is
    // answered although the menu bar has no Train title.
    const Case cases[] = {
        {"Ctrl-F4", ctrl_f4, response_run},
        {"Ctrl-F9 on the status line", ctrl_f9, response_train},
        {"Alt-Q", alt_letter('Q'), response_quit},
    };
    for (const Case& c : cases) {
        feed.ext(c.scan);
        EXPECT_EQ(cycle(), c.expected) << c.name;
        EXPECT_FALSE(shows(feed.screen_before(0), "ABOUT")) << "About is for the first start only";
    }
}

TEST_F(Latticemap, SourceChoiceShowsTheHenonParametersAndAValueIsEdited)
{
    // The list; the source item: Down, Enter in the choice; then Starting
    // Nbhd Size (fifth row with the Henon items shown) set to 7.
    feed.ext(f3).keys("\r").ext(down).keys("\r");
    // The two Henon parameters stand above the neighbourhood size, so it has moved from the third
    // row to the fifth, four Downs from the top.
    for (int i = 0; i < 4; ++i)
        feed.ext(down);
    feed.keys("\r").keys("7\r").keys("\x1b").alt('Q');
    EXPECT_EQ(cycle(), response_quit);

    // F3 is key 0, so the screen before key 1 shows the list. Before key 2 the choice is open, and
    // before key 4 the list is back with the Henon source chosen.
    const std::string& uniform = feed.screen_before(1);
    for (const char* text : {"SETUP PARAMETERS", "Dynam System: Uniform Distribution", "Starting Stepsize", "Background Color"})
        EXPECT_TRUE(shows(uniform, text)) << text << " in\n" << uniform;
    EXPECT_FALSE(shows(uniform, "Parameter A")) << uniform;
    EXPECT_FALSE(shows(uniform, "Line Color")) << "14 rows at a time\n" << uniform;

    const std::string& choice = feed.screen_before(2);
    for (const char* text : {"Dyn System Type", "Dynamical System Type", "Uniform Distribution", "Henon System"})
        EXPECT_TRUE(shows(choice, text)) << text << " in\n" << choice;

    const std::string& henon = feed.screen_before(4);
    for (const char* text : {"Dynam System: Henon System", "Parameter A", "Parameter B"})
        EXPECT_TRUE(shows(henon, text)) << text << " in\n" << henon;

    const self_org_setup_rec r = slf_rec;
    // The record is packed: its 16-bit Lattice Rows, for one, start at the odd offset 23. The plus
    // makes a plain int of the field, since the macro takes its arguments by reference and a
    // reference cannot be bound to a packed field.
    EXPECT_EQ(+r.dynam_system, 1);
    EXPECT_STREQ(r.dynam_descr, "Henon System");
    EXPECT_EQ(+r.starting_nbhd_size, 7);

    // Back to the uniform source: the parameters go again.
    const std::size_t m = feed.mark();
    feed.ext(f3).keys("\r").ext(up).keys("\r").keys("\x1b").alt('Q');
    cycle();
    // In this cycle F3 is key m, and m + 4 is the Esc that closes the list, so its screen shows
    // the list after the change.
    EXPECT_FALSE(shows(feed.screen_before(m + 4), "Parameter A")) << feed.screen_before(m + 4);
    EXPECT_TRUE(shows(feed.screen_before(m + 4), "Dynam System: Uniform Distribution")) << feed.screen_before(m + 4);
    EXPECT_EQ(+slf_rec.dynam_system, 0);
    EXPECT_STREQ(slf_rec.dynam_descr, "Uniform Distribution");
}

TEST_F(Latticemap, CancelledChoiceKeepsTheSourceAndRefreshesItsName)
{
    slf_rec.dynam_system = 1;
    std::strcpy(slf_rec.dynam_descr, "garbled");
    // Up moves to the uniform source, but the first Esc drops the choice and the second closes the
    // list. The number stays 1, and the name is written anew from it, which replaces the garbled
    // text.
    feed.ext(f3).keys("\r").ext(up).keys("\x1b").keys("\x1b").alt('Q');
    cycle();
    EXPECT_EQ(+slf_rec.dynam_system, 1);
    EXPECT_STREQ(slf_rec.dynam_descr, "Henon System");
}

TEST_F(Latticemap, SetupRecordIsSeventySevenBytesAndReopens)
{
    feed.alt('S').keys("a").keys("LAT.SET\r").alt('Q');
    cycle();
    const std::string bytes = dir.read("LAT.SET");
    ASSERT_EQ(bytes.size(), 77u);
    EXPECT_EQ(bytes.substr(0, 2), std::string(2, '\0'));
    // The source number takes bytes 0 and 1, and its name the 21 bytes after it, 20 letters and
    // the closing zero. Lattice Rows follows at byte 23.
    EXPECT_EQ(bytes.substr(2, 21), std::string("Uniform Distribution") + '\0');
    EXPECT_EQ(bytes[63], 1);
    EXPECT_EQ(bytes[64], 0);
    // The file is the record just as it lies in memory, so a change to the layout of the record
    // also changes the files.
    EXPECT_EQ(std::memcmp(bytes.data(), &slf_rec, 77), 0);

    // A second save writes to the remembered name without asking.
    slf_rec.lattice_rows = 12;
    feed.alt('S').keys("v").alt('Q');
    cycle();
    EXPECT_EQ(dir.read("LAT.SET")[23], 12);

    // Open replaces the record and shows the list at once.
    initialize_self_org_setup(&slf_rec);
    const std::size_t m = feed.mark();
    feed.alt('S').keys("o").keys("LAT.SET\r").keys("\x1b").alt('Q');
    cycle();
    EXPECT_EQ(+slf_rec.lattice_rows, 12);
    // Alt-S, o and the eight keys of the file name with Enter are keys m to m + 9. Key m + 10 is
    // the Esc, and the screen before it shows the list that Open brought up.
    EXPECT_TRUE(shows(feed.screen_before(m + 10), "Lattice Rows:    12")) << feed.screen_before(m + 10);
}

TEST_F(Latticemap, ShortAndForeignFilesOpenSafely)
{
    {
        // Seven bytes: two for the source number 1 and five letters of the name. The length is
        // given because the literal contains a zero byte. The letters replace the first five of
        // Uniform Distribution, so the rest of the old name stays behind them.
        std::ofstream("SHORT.SET", std::ios::binary) << std::string("\x01\x00Henon", 7);
        std::string foreign(77, 'Z');
        std::ofstream("FOREIGN.SET", std::ios::binary) << foreign;
    }
    feed.alt('S').keys("o").keys("SHORT.SET\r").keys("\x1b").alt('Q');
    cycle();
    EXPECT_EQ(+slf_rec.dynam_system, 1);
    // Only the bytes the file holds change.
    EXPECT_EQ(std::string(slf_rec.dynam_descr), "Henonrm Distribution");
    EXPECT_EQ(+slf_rec.lattice_rows, 10);  // beyond the file: as it was

    feed.alt('S').keys("o").keys("FOREIGN.SET\r").keys("\x1b").alt('Q');
    cycle();
    // All 21 bytes of the name were Z in the file. A length of 20 shows that the last one has been
    // made the closing zero.
    EXPECT_EQ(std::strlen(slf_rec.dynam_descr), 20u);
    // The source choice on a foreign number starts from the uniform one.
    feed.ext(f3).keys("\r").keys("\r").keys("\x1b").alt('Q');
    cycle();
    EXPECT_EQ(+slf_rec.dynam_system, 0);
    EXPECT_STREQ(slf_rec.dynam_descr, "Uniform Distribution");
}

TEST_F(Latticemap, ForeignRecordsAreReadWithinTheListsLimits)
{
    using test_support::ForeignField;
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    constexpr std::size_t graph = offsetof(self_org_setup_rec, graph);
    // Each entry gives a label, the offset in the record, whether the field is a float, the value
    // in the file and the value expected after reading. Numbers out of range go to the nearer
    // limit: Lattice Rows of -1 becomes 1 and 101 becomes 100. A NaN has no nearer limit; it
    // becomes -0.9 for Parameter A and 0 for the stepsize and Window X Min. Infinite window edges
    // end at FLT_MAX, while -3.5 is within range and stays.
    const std::vector<ForeignField> cases[] = {
        {{"Lattice Rows", 23, false, -1, 1},
         {"Lattice Cols", 25, false, 30000, 100},
         {"Parameter A", 27, true, nan, -0.9},
         {"Parameter B", 31, true, 9, 1.5},
         {"Graph Frequency", 35, false, 0, 1},
         {"Starting Stepsize", 37, true, inf, 1},
         {"Starting Nbhd Size", 41, false, -32768, 1},
         {"Iteration Interval", 43, false, 32767, 10000},
         {"Net Color", 45, false, 99, 15},
         {"Window X Min", graph + 0, true, nan, 0},
         {"Window X Max", graph + 4, true, inf, FLT_MAX},
         {"Window Y Min", graph + 8, true, -inf, -FLT_MAX},
         {"Window Y Max", graph + 12, true, -3.5, -3.5},
         {"Line Color", graph + 24, false, -2, 0},
         {"Text Color", graph + 26, false, 16, 15},
         {"Background Color", graph + 28, false, 1000, 15}},
        {{"Lattice Rows", 23, false, 101, 100},
         {"Lattice Cols", 25, false, 0, 1},
         {"Parameter A", 27, true, 2.5, 2.1},
         {"Parameter B", 31, true, -inf, -1.4},
         {"Starting Stepsize", 37, true, nan, 0},
         {"Iteration Interval", 43, false, -4, 1},
         {"Net Color", 45, false, -1, 0}},
    };
    quit_flag = response_quit;
    // The test calls read_setup directly, so no keys are needed. One object reads both records and
    // is given back through TSetApp::destroy.
    auto* app = new tslfsetapp;
    char name[] = "FOREIGN.SET";
    for (const auto& fields : cases) {
        dir.write(name, test_support::foreign_image(sizeof slf_rec, fields));
        app->read_setup(name);
        test_support::expect_fields(&slf_rec, fields);
    }
    TSetApp::destroy(app);
}

TEST_F(Latticemap, PrintListsTheSixteenEnabledItems)
{
    feed.alt('S').keys("p").alt('Q');
    cycle();
    const std::string printed = dir.read("PRINTER.TXT");
    EXPECT_TRUE(shows(printed, "Self Organizing Graphic Network Parameters")) << printed;
    // The fixture starts with the uniform source, for which the two Henon parameters are switched
    // off, and such items are left out of the printout.
    EXPECT_FALSE(shows(printed, "Parameter A")) << printed;
    std::size_t at = 0;
    for (const char* label :
         {"Dynam System: ", "Starting Stepsize: ", "Starting Nbhd Size: ", "Graph Frequency: ", "Iteration Interval: ",
          "Lattice Rows: ", "Lattice Cols: ", "Net Color: ", "Scale Window from Data?: ", "Window X Min: ",
          "Window X Max: ", "Window Y Min: ", "Window Y Max: ", "Background Color: ", "Line Color: ", "Text Color: "}) {
        // Each search starts where the last label was found, so a label printed too early is
        // missed and the order is checked as well. After one miss the position is npos, and the
        // labels that follow fail too.
        at = printed.find(label, at);
        EXPECT_NE(at, std::string::npos) << label << " in order in\n" << printed;
    }
}

}  // namespace
