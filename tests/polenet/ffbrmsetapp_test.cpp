#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup_records/brmsetvr.hpp"
#include "console/console.hpp"
#include "fixture.hpp"
#include "polenet/ffbrmrun.hpp"
#include "polenet/polenet.hpp"
#include "setup_records/file_slots.hpp"

using namespace polenet_test;

namespace {

// Clears quit_flag as well, so a test of a later cycle has to set it after this call.
void fresh_start()
{
    initialize_ff_setup(&g_ff_setup);
    initialize_brm_setup(&g_brm_setup);
    std::strcpy(system_name, "Broom Balancing");
    quit_flag = 0;
}

}  // namespace

// The keys follow the screens in order, each Esc closing what the keys before it opened.
// fresh_start does not set the 5-20-1 shape itself.
TEST(PolenetApp, FirstStartShowsAboutTheShapeAndTheTrimmedLists)
{
    Session s;
    ScratchDir dir;
    fresh_start();
    s->keys("\r");                           // About
    s->ext(con::scan::f3).keys("\x1b");      // SETUP PARAMETERS
    s->alt('d').keys("s").keys("\x1b");      // BROOM SETUP
    s->alt('t').keys("\x1b");                // the Train menu
    s->alt('d').keys("\x1b");                // the Data menu
    s->alt('s').keys("p");                   // Print Setup Rec
    s->alt('q');
    system_response response = 0;
    handle_system(&response);
    EXPECT_EQ(response, response_quit);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown_anywhere("ABOUT"));
    EXPECT_TRUE(s->shown_anywhere("Broom Balancing"));
    for (const char* text : {"No. of Inputs:     5", "No. of Hidden Nodes:    20", "No. of Outputs:     1",
                             "Sigmoid Output Layer: Yes", "BROOM SETUP", "Random Force", "System Force Incr",
                             "User Force Incr", "Zero Theta Tolerance", "Create Training File", "Train Network"})
        EXPECT_TRUE(s->shown_anywhere(text)) << text;
    // These belong to the general setup lists and menus and must be absent from the trimmed ones.
    for (const char* text : {"Shuffle Input Order?", "Test File Name", "Data File Name", "Edited Data File Name",
                             "Open Training Rec", "Setup Training Rec", "Edit Data File", "New Data"})
        EXPECT_FALSE(s->shown_anywhere(text)) << text;

    // Print Setup Rec: the heading and the 15 visible items.
    const auto lines = text_lines(dir.read("PRINTER.TXT"));
    // Three lines come before the items: a blank one, the heading and one whose content is not
    // checked.
    ASSERT_GE(lines.size(), 3u + 15u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Broom Balancing Parameters");
    const char* const names[] = {"Error Threshold", "Starting Iteration", "No. of Inputs", "No. of Hidden Nodes",
                                 "No. of Outputs", "Input Wts from File?", "Input Wts File Name",
                                 "Output Wts File Name", "Training File Name", "Sigmoid Output Layer", "Alpha",
                                 "Learning Rate", "Norm Inp Min", "Norm Out Min", "Weight Range"};
    std::size_t at = 3;
    for (const char* name : names) {
        ASSERT_LT(at, lines.size());
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        EXPECT_EQ(lines[at].rfind(name, 0), 0u) << lines[at];
        ++at;
    }
    // Anything printed after the last visible item, such as a hidden one, fails here.
    for (; at < lines.size(); ++at)
        EXPECT_TRUE(lines[at].empty()) << lines[at];
}

// 7 hidden nodes and shuffle 1 differ from the first-start values of 20 and 0, so setting up again
// would show.
TEST(PolenetApp, LaterCyclesKeepTheValuesAndShowNoAbout)
{
    Session s;
    fresh_start();
    g_ff_setup.no_of_hidden = 7;
    g_ff_setup.shuffle = 1;
    // Zero Theta Tolerance to 0.25 in the broom list.
    s->alt('d').keys("s");
    // Three steps down lead from Random Force to the fourth row, Zero Theta Tolerance.
    for (int i = 0; i < 3; ++i)
        s->ext(con::scan::down);
    // Enter opens the field, the second Enter confirms it, and Esc leaves the list before Alt-Q
    // quits. 0.25 is exact in binary, so the stored float can be compared directly.
    s->keys("\r0.25\r").keys("\x1b").alt('q');
    // Starts with another code, so response_quit has to come from the call.
    system_response response = response_run;
    quit_flag = response_run;
    handle_system(&response);
    EXPECT_EQ(response, response_quit);
    EXPECT_FALSE(s->shown_anywhere("ABOUT"));
    EXPECT_EQ(g_ff_setup.no_of_hidden, 7);
    EXPECT_EQ(g_ff_setup.shuffle, 1);
    EXPECT_EQ(g_brm_setup.zero_theta_tolerance, 0.25f);
}

TEST(PolenetApp, CommandsEndTheCycleWithTheirCodes)
{
    Session s;
    fresh_start();
    // With a name in place, Create Training File returns its code at once instead of asking for
    // one, as it does in the last test.
    set_name(g_ff_setup.training_file_name, "MM.TRN");
    struct Case {
        const char* what;
        int kind;  // 0 menu letters, 1 extended key
        char menu, item;
        uint8_t scan;
        system_response code;
    };
    const Case cases[] = {
        {"Ctrl-F9", 1, 0, 0, con::scan::ctrl_f9, response_train},
        {"Ctrl-F4", 1, 0, 0, con::scan::ctrl_f4, response_run},
        {"Train > Train Network", 0, 't', 't', 0, response_train},
        {"Train > Create Training File", 0, 't', 'c', 0, response_create_training_file},
        {"Run > Run Network", 0, 'r', 'r', 0, response_run},
        {"Special > Special Item", 0, 'p', 's', 0, response_special},
        {"File > Quit", 0, 'f', 'q', 0, response_quit},
    };
    for (const Case& c : cases) {
        // Set again for each case, because a zero would bring up About, which would take the first
        // key.
        quit_flag = response_quit;
        if (c.kind == 1)
            s->ext(c.scan);
        else
            s->alt(c.menu).keys(std::string(1, c.item));
        system_response response = response_quit;
        handle_system(&response);
        EXPECT_EQ(response, c.code) << c.what;
        // The console is shared by all cases, so a key left here would be read by the next one.
        EXPECT_EQ(s->pending(), 0u) << c.what;
    }
}

TEST(PolenetApp, CreateTrainingFileAsksForANameAndCancelStaysInTheApplication)
{
    Session s;
    fresh_start();
    quit_flag = response_quit;
    // The name is blank after fresh_start, so the command opens a file dialog. Esc cancels it,
    // Enter answers the message about the invalid name, and Alt-Q then has to work from the menu,
    // which shows that the cycle went on.
    s->alt('t').keys("c").keys("\x1b").keys("\r").alt('q');
    system_response response = response_quit;
    handle_system(&response);
    EXPECT_EQ(response, response_quit);
    EXPECT_TRUE(s->shown_anywhere("*.TRN"));
    EXPECT_TRUE(s->shown_anywhere("Invalid TRAINING file name."));
}
