/*
 * Checks the ff setup record along the ways it can change: through its list of typed items,
 * through the dialogs and through saved files. ff_setup_to_collection lays items over a record, so
 * an edit made in the list lands in the record itself, while a saved setup is the record's 566
 * bytes. The globals g_ff_setup and quit_flag carry state between tests, so a test that depends on
 * them sets them before it builds an application. Keys are queued in a headless session
 * beforehand; when they run out while a dialog still waits, con::ScriptExhausted ends the call and
 * leaves the screen to be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "harness.hpp"
#include "setupapp/ffsetapp.hpp"
#include "setupapp/notice.hpp"
#include "support/foreign_record.hpp"
#include "support/scratch_dir.hpp"

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

TEST(FfSetupItems, NineteenItemsOverTheRecord)
{
    // The items point into rec, so it is declared before the list and outlives it.
    ff_setup_rec rec;
    initialize_ff_setup(&rec);
    TDataCollection list(100, 0);
    ff_setup_to_collection(&rec, &list);
    // An ASSERT, since the loop below indexes 19 items and must not run on a shorter list.
    ASSERT_EQ(list.getCount(), 19);
    struct Case {
        const char* row;
        tdata_type type;
        float min_value, max_value;
    };
    const Case cases[] = {
        {"Error Threshold: 0.010000", float_type, 1e-6f, 1.0f},
        {"Starting Iteration:     0", int_type, 0.0f, 32767.0f},
        {"Shuffle Input Order?: Yes", boolean_type, 0, 0},
        {"No. of Inputs:     0", int_type, 1, 1000},
        {"No. of Hidden Nodes:     0", int_type, 1, 1000},
        {"No. of Outputs:     0", int_type, 1, 1000},
        {"Input Wts from File?: No", boolean_type, 0, 0},
        {"Input Wts File Name: ", string_type, 0, 0},
        {"Output Wts File Name: ", string_type, 0, 0},
        {"Training File Name: ", string_type, 0, 0},
        {"Test File Name: ", string_type, 0, 0},
        {"Data File Name: ", string_type, 0, 0},
        {"Edited Data File Name: ", string_type, 0, 0},
        {"Sigmoid Output Layer: Yes", boolean_type, 0, 0},
        {"Alpha:  0.9000", float_type, 0, 10},
        {"Learning Rate:  1.0000", float_type, 0, 10},
        {"Norm Inp Min: -5.0000", float_type, -10, 0},
        {"Norm Out Min:  0.0500", float_type, 0, 0.5f},
        {"Weight Range:  1.0000", float_type, 0, 10},
    };
    // Entry 0 belongs to index 7, because the file-name items sit at indexes 7 to 12: Data File
    // Name at index 11 takes wildcards[4], "*.DAT".
    const char* wildcards[] = {"*.WTS", "*.WTS", "*.TRN", "*.TST", "*.DAT", "*.DAT"};
    for (int i = 0; i < 19; ++i) {
        ttyped_data_obj* p = list.item(i);
        char row[81];
        p->get_display_str(row, 80);
        EXPECT_STREQ(row, cases[i].row);
        EXPECT_EQ(p->type, cases[i].type) << i;
        EXPECT_EQ(p->item_number, i + 1);
        EXPECT_EQ(p->has_limits, 1);
        EXPECT_EQ(p->enabled, 1);
        EXPECT_NE(dynamic_cast<tcolor_data_obj*>(p), nullptr);
        // has_limits is set on booleans and strings as well, but their limits are not compared;
        // the zeros in those rows are only fillers.
        if (cases[i].type == int_type || cases[i].type == float_type) {
            EXPECT_EQ(p->min_value, cases[i].min_value) << i;
            EXPECT_EQ(p->max_value, cases[i].max_value) << i;
        }
        EXPECT_STREQ(p->wildcard, i >= 7 && i <= 12 ? wildcards[i - 7] : "") << i;
    }
    EXPECT_EQ(list.item(8)->data, static_cast<void*>(rec.out_weights_file_name));
    // Byte 538 is no multiple of 4, so the address of alpha is reached by counting bytes from the
    // start of the record, without forming a float pointer that may be misaligned.
    EXPECT_EQ(list.item(14)->data, static_cast<void*>(reinterpret_cast<char*>(&rec) + 538));
    // These constants count items from 1, like item_number, so list.item() takes the constant
    // minus one: set_test_file_name is 11 and its item is at index 10.
    int16_t numbers[] = {set_shuffle, set_in_weights_from_file, set_test_file_name, set_data_file_name,
                         set_new_data_file_name, set_norm_in_min, set_norm_out_min};
    int16_t expected[] = {3, 7, 11, 12, 13, 17, 18};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(numbers[i], expected[i]) << i;
}

// The input range follows as -2 * minimum and the output range as 1 - 2 * minimum: -2.5 gives 5,
// 0.1 gives 0.8 and 0.5 gives 0. Editing item 17 leaves the output range alone. The initial output
// range of 0.95 differs from the 0.9 that the initial minimum of 0.05 yields, and that difference
// is what shows that a cancelled edit recomputes too.
TEST(FfSetupItems, ProcessingKeepsTheRangesInStep)
{
    struct Case {
        const char* what;
        // Counted from 1, as in item_number: 17 is Norm Inp Min, at index 16 of the list.
        int16_t item;
        const char* keys;
        float in_range, out_range;
    };
    const Case cases[] = {
        {"Norm Inp Min -2.5", 17, "-2.5\r", 5.0f, 0.95f},
        {"Norm Out Min 0.1", 18, "0.1\r", 10.0f, 0.8f},
        {"cancelled Norm Out Min still recomputes", 18, "\x1b", 10.0f, 0.9f},
        {"Norm Out Min 0.5 gives a zero range", 18, "0.5\r", 10.0f, 0.0f},
        {"other items leave the ranges", 15, "0.5\r", 10.0f, 0.95f},
        {"Starting Iteration refuses 32768", 2, "32768\r\r\x1b", 10.0f, 0.95f},
    };
    // Each case gets a new screen and a reset record, so no edit carries over. The keys have to be
    // queued before ff_setup_processing, which reads them while it runs.
    for (const Case& c : cases) {
        Harness h;
        h.in().keys(c.keys);
        initialize_ff_setup(&g_ff_setup);
        tlist_box_data d{new TDataCollection(100, 0), 0, 0};
        ff_setup_to_collection(&g_ff_setup, d.items);
        ff_setup_processing(&d, c.item);
        // The unary plus makes a copy of the value: EXPECT_EQ takes references, and a field of a
        // packed record cannot be bound to one.
        EXPECT_EQ(+g_ff_setup.norm_in_range, c.in_range) << c.what;
        EXPECT_EQ(+g_ff_setup.norm_out_range, c.out_range) << c.what;
        EXPECT_EQ(+g_ff_setup.starting_iteration, 0) << c.what;
        // The whole script must have been used. After the refused 32768 this means that the second
        // Enter and the Esc were read as well.
        EXPECT_EQ(h.in().pending(), 0u) << c.what;
        delete d.items;
    }
    // The other side of the limit: 32767 is the item's maximum and the largest int16_t, so it is
    // accepted where 32768 was refused.
    Harness h;
    h.in().keys("32767\r");
    initialize_ff_setup(&g_ff_setup);
    tlist_box_data d{new TDataCollection(100, 0), 0, 0};
    ff_setup_to_collection(&g_ff_setup, d.items);
    ff_setup_processing(&d, 2);
    EXPECT_EQ(+g_ff_setup.starting_iteration, 32767);
    delete d.items;
}

// The application in a scratch directory, past the first start.
struct FfSession {
    // The session and the directory are members, so both exist before this body runs. The
    // application comes last because it needs the screen, and quit_flag must already be 10 when it
    // is constructed, or the About dialog would take the first keys.
    FfSession()
    {
        initialize_ff_setup(&g_ff_setup);
        quit_flag = 10;
        app = std::make_unique<tffsetapp>();
    }
    // The application goes first, while its screen and directory still exist.
    ~FfSession() { app.reset(); }
    con::HeadlessSession session;
    test_support::ScratchDir dir;
    std::unique_ptr<tffsetapp> app;
};

TEST(FfSetApp, SetupListEditsTheRecord)
{
    FfSession f;
    // The list opens on its first item, so 14 steps down reach item 15, Alpha.
    for (int i = 0; i < 14; ++i)
        f.session->ext(con::scan::down);
    f.session->keys("\r0.5\r");
    // Nothing in the script closes the list. The exception is the expected way out, and the screen
    // still shows the list with the edited value.
    EXPECT_THROW(f.app->setup(), con::ScriptExhausted);
    EXPECT_EQ(+g_ff_setup.alpha, 0.5f);
    EXPECT_TRUE(screen_has(" SETUP PARAMETERS "));
    EXPECT_TRUE(screen_has("Alpha:  0.5000"));
}

// Disabling an item affects what is listed and printed, not the record: saving writes the record's
// bytes without asking the list, so the hidden name must still be in the file.
TEST(FfSetApp, HiddenTestFileNameIsNeitherListedNorPrintedButSaved)
{
    FfSession f;
    std::strcpy(g_ff_setup.test_file_name, "kept.tst");
    f.app->setup_list.items->item(set_test_file_name - 1)->disable();
    std::strcpy(system_name, "Test System");
    send_command(*f.app, cmPrintSetup);
    std::ifstream printed("PRINTER.TXT");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    // Shows that the printout has content; without this the next check would also pass on an empty
    // or absent file.
    EXPECT_NE(all.find("Training File Name: "), std::string::npos);
    EXPECT_EQ(all.find("Test File Name"), std::string::npos);
    EXPECT_THROW(f.app->setup(), con::ScriptExhausted);
    EXPECT_FALSE(screen_has("Test File Name"));
    EXPECT_TRUE(screen_has("Data File Name"));
    char name[] = "h.set";
    f.app->save_setup(name);
    std::ifstream file("h.set", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 566u);
    // The test file name begins at byte 341. The explicit length of 9 includes the closing NUL in
    // the comparison.
    EXPECT_EQ(bytes.substr(341, 9), std::string("kept.tst\0", 9));
}

TEST(FfSetApp, SavedSetupReadsBackWithItsNamesAndRanges)
{
    FfSession f;
    std::strcpy(g_ff_setup.setup_file_name, "first.set");
    std::strcpy(g_ff_setup.training_file_name, "train.trn");
    // A recomputed range would be 1 - 2 * 0.2 = 0.6; the initial 0.95 has to come back instead.
    g_ff_setup.norm_out_min = 0.2f;  // the range is stored, not recomputed
    // Left at their initial 0 these counts would be raised to 1 on reading, and the memcmp below
    // would fail.
    g_ff_setup.no_of_inputs = 3;      // counts within the list's limits
    g_ff_setup.no_of_hidden = 4;
    g_ff_setup.no_of_outputs = 2;
    ff_setup_rec before = g_ff_setup;
    char name[] = "r.set";
    f.app->save_setup(name);
    // Wipes the values, so that whatever matches afterwards came from the file.
    initialize_ff_setup(&g_ff_setup);
    f.app->read_setup(name);
    EXPECT_EQ(std::memcmp(&before, &g_ff_setup, sizeof before), 0);
    // Slot 0 holds the name stored inside the record, not "r.set", the file it was just read from.
    EXPECT_STREQ(ui_files[0], "first.set");

    // A name that ends early keeps the bytes after its end: the record
    // opened and saved again is the same file.
    std::ifstream saved(name, std::ios::binary);
    std::string image{std::istreambuf_iterator<char>(saved), {}};
    ASSERT_EQ(image.size(), sizeof(ff_setup_rec));
    const std::size_t names = offsetof(ff_setup_rec, setup_file_name);
    for (int slot = 0; slot < file_name_slot_count; ++slot) {
        const std::size_t field = names + slot * file_name_size;
        // Relies on each field of the saved image holding a NUL. In slot 0 "first.set" ends at
        // offset 9 of its 65 bytes, so offsets 10 to 64 are filled with 'B'; an empty name has its
        // NUL at offset 0 and gets 64 of them.
        const std::size_t end = image.find('\0', field);
        std::fill(image.begin() + static_cast<long>(end) + 1, image.begin() + static_cast<long>(field + file_name_size), 'B');
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // read_setup opens it.
    std::ofstream("marked.set", std::ios::binary) << image;
    char marked[] = "marked.set";
    char copy[] = "copy.set";
    f.app->read_setup(marked);
    f.app->save_setup(copy);
    std::ifstream copied(copy, std::ios::binary);
    // A byte-for-byte match: clearing the rest of a name while reading or saving would lose the
    // 'B' bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), image);

    // A foreign file without NULs leaves every name terminated in its field.
    std::ofstream("foreign.set", std::ios::binary) << std::string(566, 'a');
    char foreign[] = "foreign.set";
    f.app->read_setup(foreign);
    // The NUL takes the last of the 65 bytes, which leaves 64 characters of the name.
    for (int slot = 0; slot < file_name_slot_count; ++slot)
        EXPECT_EQ(std::strlen(ui_files[slot]), 64u) << slot;
}

// Records made elsewhere with a node count of -1 ended Create Training File
// in a failed allocation; 14851 hidden nodes made a pass take minutes.
TEST(FfSetApp, ForeignRecordsAreReadWithinTheListsLimits)
{
    using test_support::ForeignField;
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        const char* what;
        std::vector<ForeignField> fields;
    };
    // Each field gives its label, byte offset, whether it is a float, the stored number and the
    // number expected after reading. NaN becomes the lower limit. The two ranges have no item in
    // the list; their bounds match what the minimums allow: -10 to 0 gives 0 to 20, and 0 to 0.5
    // gives 0 to 1. An output range of 0.3 beside a minimum of 0.5 is kept, so reading clamps the
    // ranges but does not recompute them.
    const Case cases[] = {
        {"below",
         {{"Error Threshold", 0, true, -1, 1e-6},
          {"Starting Iteration", 4, false, -5, 0},
          {"No. of Inputs", 8, false, -32768, 1},
          {"No. of Hidden Nodes", 10, false, 0, 1},
          {"No. of Outputs", 12, false, -1, 1},
          {"Alpha", 538, true, -inf, 0},
          {"Learning Rate", 542, true, -3, 0},
          {"Norm Inp Min", 546, true, -50, -10},
          {"input range", 550, true, -1, 0},
          {"Norm Out Min", 554, true, -0.5, 0},
          {"output range", 558, true, -2, 0},
          {"Weight Range", 562, true, -1e30, 0},
          {"Shuffle Input Order? (kept)", 6, false, 5, 5}}},
        {"above",
         {{"Error Threshold", 0, true, 3, 1},
          {"No. of Inputs", 8, false, 4883, 1000},
          {"No. of Hidden Nodes", 10, false, 14851, 1000},
          {"No. of Outputs", 12, false, 32767, 1000},
          {"Alpha", 538, true, inf, 10},
          {"Learning Rate", 542, true, 11, 10},
          {"Norm Inp Min", 546, true, 0.5, 0},
          {"input range", 550, true, 1e9, 20},
          {"Norm Out Min", 554, true, 0.75, 0.5},
          {"output range", 558, true, inf, 1},
          {"Weight Range", 562, true, 1e30, 10}}},
        {"NaN",
         {{"Error Threshold", 0, true, nan, 1e-6},
          {"Alpha", 538, true, nan, 0},
          {"Learning Rate", 542, true, nan, 0},
          {"Norm Inp Min", 546, true, nan, -10},
          {"input range", 550, true, nan, 0},
          {"Norm Out Min", 554, true, nan, 0},
          {"output range", 558, true, nan, 0},
          {"Weight Range", 562, true, nan, 0}}},
        {"within, kept",
         {{"Error Threshold", 0, true, 0.25, 0.25},
          {"Starting Iteration", 4, false, 32767, 32767},
          {"No. of Hidden Nodes", 10, false, 1000, 1000},
          {"Norm Out Min", 554, true, 0.5, 0.5},
          {"output range", 558, true, 0.3, 0.3}}},
    };
    // One application reads all the cases in turn; foreign.set is overwritten each time.
    FfSession f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("foreign.set", std::ios::binary) << test_support::foreign_image(566, c.fields);
        char name[] = "foreign.set";
        f.app->read_setup(name);
        test_support::expect_fields(&g_ff_setup, c.fields);
    }

    // The list shows the values in use.
    std::ofstream("foreign.set", std::ios::binary) << test_support::foreign_image(566, cases[1].fields);
    char name[] = "foreign.set";
    f.app->read_setup(name);
    EXPECT_THROW(f.app->setup(), con::ScriptExhausted);
    EXPECT_TRUE(screen_has("No. of Hidden Nodes:  1000"));
    EXPECT_TRUE(screen_has("No. of Outputs:  1000"));
}

// The main-loop protocol of the programs, with tffsetapp.
system_response handle_system(system_response* response)
{
    auto* app = new tffsetapp;
    // Set only after the constructor has run, which therefore still finds the previous cycle's
    // code: 0 at first, then 5, then 1. If run() leaves the flag alone, the caller gets 10 and its
    // loop ends.
    quit_flag = 10;
    app->run();
    // Turbo Vision objects are ended with destroy, which shuts them down before deleting them. The
    // flag is a global, so it can still be read afterwards.
    TSetApp::destroy(app);
    *response = quit_flag;
    return *response;
}

TEST(FfSetApp, MainLoopShowsAboutOnceAndHandsBackTheCodes)
{
    using namespace con::scan;
    // One session spans all three cycles, so each new application goes on reading where the last
    // one stopped.
    con::HeadlessSession s;
    initialize_ff_setup(&g_ff_setup);
    quit_flag = 0;
    // Inside the About dialog Ctrl-F9 does nothing, so a 5 in the first
    // cycle proves the dialog was there, and a 1 later proves it was not.
    s->ext(ctrl_f9).keys("\r").ext(ctrl_f4);   // cycle 1: About, then Run
    s->ext(ctrl_f9);                            // cycle 2: Train
    s->alt('a').keys("\r").ext(ctrl_f9).keys("\r").ext(f3).keys("\x1b").alt('q');  // About on demand, quit
    system_response response = 0;
    std::vector<system_response> codes;
    do {
        handle_system(&response);
        codes.push_back(response);
    } while (response != 10);
    // 5 is the code for Run, 1 for Train and 10 for quitting.
    EXPECT_EQ(codes, (std::vector<system_response>{5, 1, 10}));
    EXPECT_EQ(s->pending(), 0u);
}

TEST(Notice, NineLinesOf74ColumnsInYellowOnBlueThenAKey)
{
    {
        // With no keys queued the notice stops at its prompt and stays on the screen. The inner
        // block ends this session before the next one starts.
        con::HeadlessSession s;
        EXPECT_THROW(display_startup_message(), con::ScriptExhausted);
        for (int row = 7; row <= 15; ++row) {
            // con::cell counts from 0 and con::row_text from 1, hence row - 1. Columns 0 to 73
            // make up the 74 coloured ones, and column 74 must have the normal colours again.
            EXPECT_EQ(con::cell(0, row - 1).attr, con::make_attr(con::yellow, con::blue)) << row;
            EXPECT_EQ(con::cell(73, row - 1).attr, con::make_attr(con::yellow, con::blue)) << row;
            EXPECT_EQ(con::cell(74, row - 1).attr, con::make_attr(con::lightgray, con::black)) << row;
        }
        // Row 6, just above the notice, is not coloured.
        EXPECT_EQ(con::cell(0, 5).attr, con::make_attr(con::lightgray, con::black));
        EXPECT_NE(con::row_text(9).find("without"), std::string::npos);
        EXPECT_NE(con::row_text(13).find("LICENSE"), std::string::npos);
        EXPECT_EQ(con::row_text(17).substr(0, 23), "Press key to continue: ");
    }
    con::HeadlessSession s;
    // An extended key must count as one key press: nothing of it may be left over for the program
    // that follows.
    s->ext(con::scan::f1);
    display_startup_message();
    EXPECT_EQ(s->pending(), 0u);
    // The notice is gone from the screen once the key has been read.
    EXPECT_EQ(con::row_text(9).find("without"), std::string::npos);
}

}  // namespace
