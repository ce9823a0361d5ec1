/*
 * Runs the menu application for one cycle at a time on scripted keys and checks which response
 * code it returns and what it leaves in g_ff_setup and g_pattern_data. Keys are queued first and
 * handle_system then consumes them, so the script must lead the application to an end by itself.
 * Both globals outlive a cycle, which is why the tests set them before they start.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "glyphnet/ffprsetapp.hpp"
#include "glyphnet/glyphnet.hpp"

using namespace glyph_test;

namespace {

// One cycle of the application past the first start, on the given keys.
system_response cycle(Session& s, const std::string& keys, system_response response = 0)
{
    quit_flag = response_quit;  // no About dialog
    s->keys(keys).alt('q');
    handle_system(&response);
    return response;
}

}  // namespace

TEST(GlyphnetApp, FirstStartShowsTheDefaultsAndTheTrimmedMenus)
{
    Session s;
    initialize_ff_setup(&g_ff_setup);
    g_pattern_data = {};
    // These keys are queued ahead of those cycle() adds. They open the data list, the setup list
    // and the training menu in turn, so that each leaves a recorded screen to search; the Esc
    // passed to cycle() closes the last menu before Alt+Q.
    s->alt('d').keys("s").keys("\x1b");
    s->ext(con::scan::f3).keys("\x1b");
    s->alt('t');
    EXPECT_EQ(cycle(s, "\x1b"), response_quit);
    EXPECT_TRUE(s->shown_anywhere("No. of Patterns:  5"));
    EXPECT_TRUE(s->shown_anywhere("No. of Pattern Rows: 10"));
    EXPECT_TRUE(s->shown_anywhere("No. of Pattern Cols: 10"));
    EXPECT_TRUE(s->shown_anywhere("No. of Inputs:   100"));
    EXPECT_TRUE(s->shown_anywhere("No. of Hidden Nodes:    16"));
    EXPECT_FALSE(s->shown_anywhere("Test File Name"));
    EXPECT_FALSE(s->shown_anywhere("Special"));
    EXPECT_FALSE(s->shown_anywhere("Open Training Rec"));
    EXPECT_TRUE(s->shown_anywhere("Setup Training Rec..."));
    EXPECT_EQ(g_ff_setup.no_of_outputs, 5);
    EXPECT_EQ(g_pattern_data.pattern_size, 100);
}

TEST(GlyphnetApp, DataListKeepsThePatternSizeInStep)
{
    Session s;
    initialize_ff_setup(&g_ff_setup);
    g_pattern_data = geometry(10, 10, 5);
    struct Case {
        const char* what;
        std::string keys;  // inside DATA PARAMETERS, focus on the rows item
        int rows, size;
    };
    // The cases build on each other: the second starts with the 12 rows stored by the first, and
    // Esc drops the typed 7. The size is rows times columns, 12 x 10 = 120.
    const Case cases[] = {
        {"12 rows", "\r12\r", 12, 120},
        {"Esc keeps the rows", "\r7\x1b", 12, 120},
    };
    for (const Case& c : cases) {
        // Zeroing the size makes the check meaningful in the Esc case too, where the rows stay the
        // same and 120 can come only from a new computation.
        g_pattern_data.pattern_size = 0;
        s->alt('d').keys("s").ext(con::scan::down).ext(con::scan::down).ext(con::scan::down).keys(c.keys).keys("\x1b");
        cycle(s, "", 8);
        EXPECT_EQ(g_pattern_data.no_of_rows, c.rows) << c.what;
        EXPECT_EQ(g_pattern_data.pattern_size, c.size) << c.what;
    }
}

TEST(GlyphnetApp, CommandsEndTheCycleWithTheirCodes)
{
    Session s;
    initialize_ff_setup(&g_ff_setup);
    set_name(g_ff_setup.training_file_name, "A.TRN");
    set_name(g_ff_setup.data_file_name, "A.DAT");
    set_name(g_ff_setup.new_data_file_name, "B.DAT");
    struct Case {
        std::string menu;
        char item;
        system_response code;
    };
    const Case cases[] = {
        {"t", 't', response_train}, {"r", 'r', response_run}, {"t", 'c', response_create_training_file},
        {"d", 'e', response_edit_data_file}, {"d", 'n', response_new_data},
    };
    for (const Case& c : cases) {
        quit_flag = response_quit;
        // No Alt+Q is queued here: the chosen menu item has to end the cycle itself.
        s->alt(c.menu[0]).keys(std::string(1, c.item));
        system_response response = 9;
        handle_system(&response);
        EXPECT_EQ(response, c.code) << c.menu << c.item;
    }
}
