/*
 * Checks the menus and lists of the setup application and the codes with which a cycle ends. The
 * application works on the globals g_ff_setup, g_ffin_tr_setup and quit_flag, so each test calls
 * defaults first and then queues keys. The cycle helper adds Alt-Q and runs handle_system once.
 * The training list is also tested directly, without a console, for the rule that enables only the
 * items of series in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "forecastnet/ffinsetapp.hpp"
#include "forecastnet/forecastnet.hpp"

using namespace ffin_test;

namespace {

// Resets the shared records, so that the tests do not depend on their order. The network setup
// comes first, because the training record takes its series counts, 5 and 1, from it.
void defaults()
{
    initialize_ff_setup(&g_ff_setup);
    g_ff_setup.no_of_inputs = 5;
    g_ff_setup.no_of_outputs = 1;
    g_ffin_tr_setup = {};
    initialize_ffin_training_rec(g_ff_setup, &g_ffin_tr_setup);
}

// One cycle of the application past the first start, on the given keys.
system_response cycle(Session& s, const std::string& keys)
{
    quit_flag = response_quit;  // no About dialog
    // Alt-Q goes in behind everything queued so far, including keys the test queued before calling
    // cycle.
    s->keys(keys).alt('q');
    system_response response = response_quit;
    handle_system(&response);
    return response;
}

// The item numbers that the enabling rule leaves enabled.
std::string enabled_items(const TDataCollection* list)
{
    // Each number is followed by a blank, the last one too. Item numbers count from 1, while the
    // collection is indexed from 0.
    std::string out;
    for (int i = 0; i < list->getCount(); ++i)
        if (list->item(i)->enabled)
            out += std::to_string(list->item(i)->item_number) + " ";
    return out;
}

}  // namespace

TEST(TrainingList, HoldsFiftyOneItemsAndShowsOnlyTheActiveSeries)
{
    defaults();
    TDataCollection list(100, 0);
    tlist_box_data d{&list, 0, 0};
    training_rec_to_collection(&g_ff_setup, &g_ffin_tr_setup, &list);
    ASSERT_EQ(list.getCount(), 51);
    // These limits are item numbers: ten input series of three items fill 6 to 35, five output
    // series fill 37 to 51. Input series 10 thus starts at 6 + 27 = 33, which is index 32.
    EXPECT_EQ(set_input_nodes_start, 6);
    EXPECT_EQ(set_input_nodes_end, 35);
    EXPECT_EQ(set_output_nodes_start, 37);
    EXPECT_EQ(set_output_nodes_end, 51);
    EXPECT_STREQ(list.item(32)->name, "Input Node #10 File Name");
    EXPECT_STREQ(list.item(33)->name, "  Start Year");
    EXPECT_STREQ(list.item(50)->name, "  Start Qtr");
    EXPECT_EQ(list.item(0)->max_value, 127.0f);
    EXPECT_EQ(list.item(1)->min_value, 1.0f);

    // Six items are always enabled, 1 to 5 and 36, and each active series adds three: 5 inputs and
    // 1 output give 6 + 3 * 6 = 24.
    struct Case {
        int16_t inputs, outputs;
        int shown;
    };
    // Counts beyond the series from an opened file show all there are;
    // counts below 1 show none.
    const Case cases[] = {{5, 1, 24}, {2, 1, 15}, {10, 5, 51}, {40, 9, 51}, {-3, 0, 6}};
    for (const Case& c : cases) {
        // The counts are changed in a copy, so the global record still holds 5 and 1 after the
        // loop.
        ffin_training_rec rec = g_ffin_tr_setup;
        rec.no_of_input_nodes = c.inputs;
        rec.no_of_output_nodes = c.outputs;
        reset_tr_setup_enable(rec, d);
        int shown = 0;
        for (int i = 0; i < list.getCount(); ++i)
            shown += list.item(i)->enabled != 0;
        EXPECT_EQ(shown, c.shown) << c.inputs << " " << c.outputs;
    }
    // The last case left only six items enabled, so the list is set again from the defaults.
    reset_tr_setup_enable(g_ffin_tr_setup, d);
    EXPECT_EQ(enabled_items(&list), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 36 37 38 39 ");
}

TEST(TrainingList, FollowsTheSeriesCountAtOnceAndKeepsHiddenSeries)
{
    Session s;
    ScratchDir dir;
    defaults();
    set_name(g_ffin_tr_setup.input_series[4].file_name, "FIFTH.FDT");
    // Item 5 to 2: the list shown again ends its inputs at series 2.
    s->alt('t').keys("s");
    // The list opens on item 1, and four steps down reach item 5, the number of input series.
    for (int i = 0; i < 4; ++i)
        s->ext(con::scan::down);
    // Enter opens the item, the second Enter accepts the 2, and Esc closes the list.
    s->keys("\r2\r").keys("\x1b");
    s->alt('t').keys("p");
    EXPECT_EQ(cycle(s, ""), response_quit);
    EXPECT_EQ(+g_ffin_tr_setup.no_of_input_nodes, 2);
    EXPECT_EQ(+g_ff_setup.no_of_inputs, 5) << "the network setup's count is its own";
    // Lowering the count only hides the series; its name must survive for a later increase.
    EXPECT_STREQ(g_ffin_tr_setup.input_series[4].file_name, "FIFTH.FDT");
    EXPECT_TRUE(s->shown_anywhere("TRAINING PARAMETERS"));
    EXPECT_TRUE(s->shown_anywhere("No. of Look Ahead Test Points:  0"));
    const std::string printed = dir.read("PRINTER.TXT");
    EXPECT_NE(printed.find("Input Node #2 File Name"), std::string::npos);
    EXPECT_EQ(printed.find("Input Node #3 File Name"), std::string::npos);
}

TEST(TrainingList, PrintsOnlyTheEnabledItemsAndTheMenusEndAtTrain)
{
    Session s;
    ScratchDir dir;
    defaults();
    g_ffin_tr_setup.no_of_input_nodes = 1;
    // Opens the menu in which the p passed to cycle chooses printing.
    s->alt('t');
    EXPECT_EQ(cycle(s, "p"), response_quit);
    const std::string printed = dir.read("PRINTER.TXT");
    EXPECT_NE(printed.find("Training Parameters"), std::string::npos);
    EXPECT_NE(printed.find("Input Node #1 File Name"), std::string::npos);
    EXPECT_EQ(printed.find("Input Node #2 File Name"), std::string::npos);
    EXPECT_NE(printed.find("Output Node #1 File Name"), std::string::npos);
    // Three heading lines, then 12 items: the six that are always enabled and three for each of
    // the two series.
    EXPECT_EQ(text_lines(printed).size(), 3u + 12);
    EXPECT_FALSE(s->shown_anywhere("Data"));
    EXPECT_FALSE(s->shown_anywhere("Special"));
    EXPECT_TRUE(s->shown_anywhere("Open Training Rec..."));
    EXPECT_TRUE(s->shown_anywhere("Create Training File"));
    EXPECT_TRUE(s->shown_anywhere("Alt-Q Quit"));
}

TEST(ForecastnetApp, FirstCycleShowsAboutAndCommandsEndTheCycleWithTheirCodes)
{
    Session s;
    defaults();
    set_name(g_ff_setup.training_file_name, "A.TRN");
    // Zero marks the first start, which shows the About dialog; the Enter closes it before Alt-Q
    // is read.
    quit_flag = 0;
    s->keys("\r").alt('q');
    system_response response = 0;
    handle_system(&response);
    EXPECT_EQ(response, response_quit);
    EXPECT_TRUE(s->shown_anywhere("ABOUT"));
    EXPECT_EQ(cycle(s, "\x1b"), response_quit);
    quit_flag = response_quit;
    // No Alt-Q is needed here, because the command itself ends the cycle and returns its code.
    s->ext(con::scan::ctrl_f9);
    handle_system(&response);
    EXPECT_EQ(response, response_train);
    s->ext(con::scan::ctrl_f4);
    handle_system(&response);
    EXPECT_EQ(response, response_run);
    s->alt('t').keys("c");
    handle_system(&response);
    EXPECT_EQ(response, response_create_training_file);
    // The setup list hides the edited data file name.
    s->waits.clear();
    s->ext(con::scan::f3).keys("\x1b");
    EXPECT_EQ(cycle(s, ""), response_quit);
    // The shorter label is also part of the longer one, so the second check is needed to show that
    // the edited name is hidden.
    EXPECT_TRUE(s->shown_anywhere("Data File Name"));
    EXPECT_FALSE(s->shown_anywhere("Edited Data File Name"));
}
