/*
 * Drives handle_system with queued keys and reads the recorded screens, and also calls the list
 * builder and the record file routines directly. The tests share the globals g_ff_setup,
 * g_dyn_setup and quit_flag, so each one sets those it depends on before its first call. Keys are
 * queued in full before the program runs, and a script for handle_system ends with Alt-Q, which
 * makes it return. The file tests compare raw bytes and offsets, so they also pin the layout of
 * dyn_setup_rec.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "fixture.hpp"
#include "support/foreign_record.hpp"
#include "orbitnet/dynsetapp.hpp"
#include "orbitnet/orbitnet.hpp"

using namespace orbit_test;

namespace {

// Runs one pass of handle_system that starts from the given response and ends on Alt-Q. Keys the
// caller has already queued are used first, then those in keys, then Alt-Q. The response goes in
// by address, and the value handle_system leaves there is returned.
system_response cycle(Session& s, const std::string& keys, system_response response)
{
    quit_flag = response_quit;  // no About dialog
    s->keys(keys).alt('q');
    handle_system(&response);
    return response;
}

// Takes all but the last byte of the field, so the padding blanks stay in the result: Henon reads
// as "Henon  ", seven characters.
std::string descr() { return std::string(g_dyn_setup.dynam_descr, sizeof g_dyn_setup.dynam_descr - 1); }

}  // namespace

TEST(OrbitnetApp, FirstStartShowsAboutTheNetworkDefaultsAndTheTrimmedMenus)
{
    Session s;
    initialize_ff_setup(&g_ff_setup);
    initialize_dyn_setup(&g_dyn_setup);
    quit_flag = 0;
    system_response response = 0;
    // With quit_flag 0 the About dialog comes up first, and this Enter closes it. The later keys
    // open the setup dialog and the special menu just to have them recorded, each closed again by
    // Esc.
    s->keys("\r");
    s->ext(con::scan::f3).keys("\x1b");
    s->alt('t').keys("\x1b");
    s->alt('q');
    handle_system(&response);
    EXPECT_EQ(response, response_quit);
    EXPECT_TRUE(s->shown_anywhere("ABOUT"));
    EXPECT_EQ(g_ff_setup.error_threshold, 0.001f);
    EXPECT_EQ(+g_ff_setup.no_of_inputs, 2);
    EXPECT_EQ(+g_ff_setup.no_of_hidden, 12);
    EXPECT_EQ(+g_ff_setup.no_of_outputs, 2);
    EXPECT_EQ(+g_ff_setup.sigmoid_output, 1);
    EXPECT_EQ(+g_ff_setup.norm_out_min, 0.1f);
    EXPECT_EQ(+g_ff_setup.norm_out_range, 0.95f);
    EXPECT_TRUE(s->shown_anywhere("No. of Hidden Nodes:    12"));
    EXPECT_FALSE(s->shown_anywhere("Test File Name"));
    EXPECT_FALSE(s->shown_anywhere("Data File Name"));
    EXPECT_TRUE(s->shown_anywhere("Special"));
    EXPECT_FALSE(s->shown_anywhere(" Data "));
    EXPECT_TRUE(s->shown_anywhere("Create Training File"));
    EXPECT_TRUE(s->shown_anywhere("Setup Training Rec..."));
    EXPECT_FALSE(s->shown_anywhere("Open Training Rec"));
    EXPECT_FALSE(s->shown_anywhere("Save Training Rec"));

    // A later cycle sets nothing and shows no About.
    g_ff_setup.no_of_hidden = 5;
    s->waits.clear();
    EXPECT_EQ(cycle(s, "", response_run), response_quit);
    EXPECT_EQ(+g_ff_setup.no_of_hidden, 5);
    EXPECT_FALSE(s->shown_anywhere("ABOUT"));
}

TEST(OrbitnetApp, MapChoiceShowsTheParametersOfTheSelectedMap)
{
    Session s;
    initialize_ff_setup(&g_ff_setup);
    initialize_dyn_setup(&g_dyn_setup);
    struct Case {
        const char* what;
        std::string keys;  // in the map dialog
        int16_t system;
    };
    // The order matters, since g_dyn_setup is not reset between cases: the last one cancels on the
    // Ikeda map that the second has chosen. A leading zero character marks the case that needs the
    // Down key; it is built with std::string(1, '\0') because a plain literal would end at the
    // zero.
    const Case cases[] = {
        {"Cancel keeps Henon", "\x1b", dyn_henon},
        {"Ikeda chosen", std::string(1, '\0') + "\r", dyn_ikeda},
        {"Cancel keeps Ikeda", "\x1b", dyn_ikeda},
    };
    for (const Case& c : cases) {
        s->waits.clear();
        // Opens the parameter list from the menu, then presses Enter on its first item, which
        // brings up the map dialog.
        s->alt('t').keys("s").keys("\r");
        if (c.keys[0] == '\0')
            s->ext(con::scan::down).keys("\r");
        else
            s->keys(c.keys);
        // Closes the parameter list after the map dialog is gone, so that the Alt-Q added by cycle
        // reaches the main screen.
        s->keys("\x1b");
        EXPECT_EQ(cycle(s, "", response_special), response_quit) << c.what;
        EXPECT_EQ(+g_dyn_setup.dynam_system, c.system) << c.what;
        EXPECT_EQ(descr(), dyn_descr[c.system]) << c.what;
        const bool ikeda = c.system == dyn_ikeda;
        EXPECT_TRUE(s->shown_anywhere("Dyn System Type")) << c.what;
        EXPECT_TRUE(s->shown_anywhere(std::string("Dynam System: ") + dyn_descr[c.system])) << c.what;
        // The last list shown, after the choice.
        ASSERT_GE(s->waits.size(), 2u);
        // The last recorded wait is the one Alt-Q answered, and the one before it is the list that
        // Esc closed. Earlier screens of the same case can still show the previous map's
        // parameters, so shown_anywhere would not do here.
        const auto& list = s->waits[s->waits.size() - 2];
        auto holds = [&](const std::string& text) {
            for (const std::string& line : list)
                if (line.find(text) != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_EQ(holds("Parameter A:"), !ikeda) << c.what;
        EXPECT_EQ(holds("Parameter B:"), !ikeda) << c.what;
        EXPECT_EQ(holds("Parameter Alpha:"), ikeda) << c.what;
        EXPECT_EQ(holds("Parameter R:"), ikeda) << c.what;
        EXPECT_TRUE(holds("No. of Items:")) << c.what;
    }
    // Built again after a computation, the list follows the map.
    s->waits.clear();
    EXPECT_EQ(cycle(s, std::string("\x1b"), response_special), response_quit);
    // Drops the screens of the pass above, so the checks below see just the list opened in the
    // second pass.
    s->waits.clear();
    s->alt('t').keys("s");
    EXPECT_EQ(cycle(s, "\x1b", response_special), response_quit);
    EXPECT_TRUE(s->shown_anywhere("Parameter Kappa:"));
    EXPECT_FALSE(s->shown_anywhere("Parameter A:"));
}

TEST(OrbitnetApp, ListItemsEditTheRecordWithinTheirLimits)
{
    Session s;
    initialize_dyn_setup(&g_dyn_setup);
    TDataCollection list(20, 5);
    dyn_setup_to_collection(&g_dyn_setup, &list);
    EXPECT_EQ(set_dynam_system, 1);
    ASSERT_EQ(list.getCount(), 17);
    struct Case {
        int item;
        const char* name;
        int enabled;
        // A row such as 1, 0 is an empty range and stands for an item without limits; the loop
        // then expects has_limits to be 0 and skips both bounds.
        float low, high;  // limits; low > high: none
    };
    const Case cases[] = {
        {1, "Dynam System", 1, 1, 0},          {2, "Parameter A", 1, -0.9f, 2.1f},
        {3, "Parameter B", 1, -1.4f, 1.5f},    {4, "Parameter Alpha", 0, 0, 10},
        {5, "Parameter Gamma", 0, 0, 2},       {6, "Parameter Kappa", 0, 0, 1},
        {7, "Parameter R", 0, 0, 2},           {8, "No. of Items", 1, 1, 1000},
        {9, "Label Axes?", 1, 1, 0},           {10, "Scale Window from Data?", 1, 1, 0},
        {11, "Window X Min", 1, 1, 0},         {12, "Window X Max", 1, 1, 0},
        {13, "Window Y Min", 1, 1, 0},         {14, "Window Y Max", 1, 1, 0},
        {15, "Background Color", 1, 0, 15},    {16, "Line Color", 1, 0, 15},
        {17, "Text Color", 1, 0, 15},
    };
    for (const Case& c : cases) {
        // Item numbers count from 1, list positions from 0.
        ttyped_data_obj* p = list.item(c.item - 1);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->name, c.name);
        EXPECT_EQ(+p->enabled, c.enabled) << c.name;
        EXPECT_EQ(p->item_number, c.item);
        EXPECT_EQ(p->has_limits != 0, c.low <= c.high) << c.name;
        if (c.low <= c.high) {
            EXPECT_EQ(p->min_value, c.low) << c.name;
            EXPECT_EQ(p->max_value, c.high) << c.name;
        }
    }
    // Item data point into the record.
    EXPECT_EQ(list.item(8 - 1)->data, reinterpret_cast<char*>(&g_dyn_setup) + 34);
    EXPECT_EQ(list.item(15 - 1)->data, reinterpret_cast<char*>(&g_dyn_setup) + 64);
    char value[value_str_size];
    list.item(0)->get_value_str(value);
    EXPECT_STREQ(value, "Henon  ");
}

TEST(OrbitnetApp, RecordFileRoundTripAndForeignFiles)
{
    Session s;
    ScratchDir dir;
    quit_flag = response_quit;
    initialize_ff_setup(&g_ff_setup);
    initialize_dyn_setup(&g_dyn_setup);
    // Made with new because TSetApp::destroy takes the pointer at the end of the test.
    auto* app = new tdynsetapp;
    char name[] = "D.TRC";

    g_dyn_setup.dynam_system = dyn_ikeda;
    std::memcpy(g_dyn_setup.dynam_descr, dyn_descr[1], 8);
    g_dyn_setup.param_r = 1.25f;
    g_dyn_setup.graph.background_color = 3;
    app->save_training_setup(name);
    const std::string image = dir.read("D.TRC");
    // The file is the plain image of the record with no header, so its size must stay 66 bytes for
    // saved files to remain readable.
    ASSERT_EQ(image.size(), 66u);
    EXPECT_EQ(std::memcmp(image.data(), &g_dyn_setup, 66), 0);

    // Puts the defaults back first, so the comparison after reading can succeed just through what
    // the file supplies.
    initialize_dyn_setup(&g_dyn_setup);
    app->read_training_setup(name);
    EXPECT_EQ(std::memcmp(image.data(), &g_dyn_setup, 66), 0);

    // A short file changes only its bytes; a map number of no map gives the
    // Henon map with its name.
    initialize_dyn_setup(&g_dyn_setup);
    // The length is given because of the embedded zero byte. The 10 bytes are map number 7 and the
    // 8-byte name, so they end right where param_a begins at offset 10, and param_a must keep its
    // default of 1.4.
    dir.write("S.TRC", std::string("\x07\x00" "Garbage!", 10));
    char short_name[] = "S.TRC";
    app->read_training_setup(short_name);
    EXPECT_EQ(+g_dyn_setup.dynam_system, dyn_henon);
    EXPECT_EQ(descr(), "Henon  ");
    // The unary plus passes a temporary to the macro. The field is a float at offset 10, which is
    // not a multiple of four, so no reference should be bound to it.
    EXPECT_EQ(+g_dyn_setup.param_a, 1.4f);
    TSetApp::destroy(app);
}

TEST(OrbitnetApp, ForeignRecordsAreReadWithinTheListsLimits)
{
    using test_support::ForeignField;
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    constexpr std::size_t graph = offsetof(dyn_setup_rec, graph);
    // A row gives the field's offset, whether it is a float, the value put in the file and the
    // value expected after reading. Values outside a range move to the nearer limit: 14851 items
    // become 1000 and -1 becomes 1. A NaN becomes the lower limit, so Parameter A gives -0.9.
    // Window bounds have no limits in the list: there a NaN becomes 0, infinity becomes FLT_MAX,
    // and an ordinary 0.75 stays as it is.
    const std::vector<ForeignField> cases[] = {
        {{"Parameter A", 10, true, -1, -0.9},
         {"Parameter B", 14, true, inf, 1.5},
         {"Parameter Alpha", 18, true, nan, 0},
         {"Parameter Gamma", 22, true, 3, 2},
         {"Parameter Kappa", 26, true, -inf, 0},
         {"Parameter R", 30, true, 1e30, 2},
         {"No. of Items", 34, false, -1, 1},
         {"Window X Min", graph + 0, true, nan, 0},
         {"Window Y Max", graph + 12, true, inf, FLT_MAX},
         {"Line Color", graph + 24, false, 16, 15},
         {"Text Color", graph + 26, false, -1, 0},
         {"Background Color", graph + 28, false, 32767, 15}},
        {{"Parameter A", 10, true, nan, -0.9},
         {"Parameter B", 14, true, -2, -1.4},
         {"No. of Items", 34, false, 14851, 1000},
         {"Window X Max", graph + 4, true, 0.75, 0.75}},
    };
    Session s;
    ScratchDir dir;
    quit_flag = response_quit;
    initialize_ff_setup(&g_ff_setup);
    initialize_dyn_setup(&g_dyn_setup);
    auto* app = new tdynsetapp;
    char name[] = "FOREIGN.TRC";
    for (const auto& fields : cases) {
        dir.write(name, test_support::foreign_image(sizeof g_dyn_setup, fields));
        app->read_training_setup(name);
        test_support::expect_fields(&g_dyn_setup, fields);
    }
    TSetApp::destroy(app);
}
