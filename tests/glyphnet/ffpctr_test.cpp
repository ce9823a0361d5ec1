/*
 * Runs create_training_file from end to end: a test puts a pattern file into a scratch directory,
 * queues the keys on the console session, makes the call, then checks the screen and the lines of
 * the training file. The keys must be queued before the call, which takes them at its prompts. The
 * expected line counts are sums in file order: node counts, "minimum" with input and output
 * bounds, "maximum" with the same, "training data", then for each pattern its inputs and its
 * targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "fixture.hpp"
#include "glyphnet/ffpctr.hpp"
#include "glyphnet/ffprsetapp.hpp"
#include "support/foreign_record.hpp"

using namespace glyph_test;

namespace {

// Both names match the files the tests write and read, so a test changes only the name its case is
// about.
ff_setup_rec training_setup(int n_in, int n_out)
{
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    setup.no_of_inputs = static_cast<int16_t>(n_in);
    setup.no_of_outputs = static_cast<int16_t>(n_out);
    set_name(setup.training_file_name, "P.TRN");
    set_name(setup.data_file_name, "P.DAT");
    return setup;
}

// ASSERT_EQ needs a function that returns void, and its failure leaves only this helper: the
// calling test goes on and then fails on its own checks.
void write_marked(int rows, int cols, int patterns, const char* name = "P.DAT")
{
    pattern_display_rec rec = geometry(rows, cols, patterns);
    pattern_buffer b = marked_buffer(rec);
    ASSERT_EQ(write_patterns(&rec, name, b.get()), 1);
}

}  // namespace

TEST(CreateTrainingFile, WritesBoundsAndOneItemPerPattern)
{
    Session s;
    ScratchDir dir;
    write_marked(10, 10, 5);
    // Differs from the file on purpose: the 5 patterns checked in rec after the call can only have
    // come from P.DAT.
    pattern_display_rec rec = geometry(2, 2, 1);
    // The space answers the start prompt and the x the prompt to clear; pending() at 0 then shows
    // that both were asked for.
    s->keys(" x");
    create_training_file(training_setup(100, 5), &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 1, "Neural Net Pattern Recognition Training File Program"));
    EXPECT_TRUE(s->shown(1, 3, "Output training file name: P.TRN"));
    EXPECT_TRUE(s->shown(1, 5, "Input pattern data file name: P.DAT"));
    EXPECT_TRUE(s->shown(1, 7, "Network Nodes (Input, Output): 100    5"));
    EXPECT_TRUE(s->shown(1, 10, "Press any key to start (esc to cancel): "));
    EXPECT_TRUE(s->shown(1, 11, "5 training items done."));
    EXPECT_TRUE(s->shown(1, 16, "Done."));
    EXPECT_TRUE(s->shown(1, 18, "Press key to clear: "));
    EXPECT_EQ(rec.no_of_patterns, 5);

    const std::string bytes = dir.read("P.TRN");
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const auto lines = text_lines(bytes);
    // The sum is 739 lines. Input minima are at 2 to 101, output minima at 102 to 106, "maximum"
    // at 107, input maxima at 108 to 207, output maxima at 208 to 212 and "training data" at 213,
    // so the first item starts at 214.
    ASSERT_EQ(lines.size(), 1u + 1 + 100 + 5 + 1 + 100 + 5 + 1 + 5 * 105);
    EXPECT_EQ(lines[0], "100   5");
    EXPECT_EQ(lines[1], "minimum");
    EXPECT_EQ(lines[2], "-1");
    EXPECT_EQ(lines[101], "-1");
    EXPECT_EQ(lines[102], " 0.00");
    EXPECT_EQ(lines[107], "maximum");
    EXPECT_EQ(lines[108], " 1");
    EXPECT_EQ(lines[208], " 1.00");
    EXPECT_EQ(lines[213], "training data");
    // An item is 100 inputs and 5 targets, so the third starts at 214 + 210 = 424 and its targets
    // at 524.
    const std::size_t item3 = 214 + 2 * 105;
    EXPECT_EQ(lines[item3 + 1], "-1.00");
    EXPECT_EQ(lines[item3 + 2], " 1.00");  // pattern 3 has cell 2 on
    const char* targets[] = {" 0.00", " 0.00", " 1.00", " 0.00", " 0.00"};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(lines[item3 + 100 + j], targets[j]);
    // The value lines must all have one width, since the reader cannot count the items of a file
    // where one is wider.
    for (std::size_t i = 214; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), 5u) << i;
}

TEST(CreateTrainingFile, SpareOutputsStayZero)
{
    Session s;
    ScratchDir dir;
    write_marked(10, 10, 5);
    pattern_display_rec rec{};
    s->keys(" x");
    create_training_file(training_setup(100, 7), &rec);
    const auto lines = text_lines(dir.read("P.TRN"));
    ASSERT_EQ(lines.size(), 1u + 1 + 100 + 7 + 1 + 100 + 7 + 1 + 5 * 107);
    for (int k = 0; k < 5; ++k) {
        // With 7 outputs the data starts at 218 and an item takes 107 lines: for k = 2 the targets
        // start at 218 + 214 + 100 = 532. Pattern k turns on output k alone, so outputs 5 and 6
        // are 0 in all five items.
        const std::size_t targets = 218 + 107 * k + 100;
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(lines[targets + j], j == k ? " 1.00" : " 0.00") << k << " " << j;
    }
}

TEST(CreateTrainingFile, RefusesWhatDoesNotFitAndEndsOnBlankNamesAndEsc)
{
    Session s;
    ScratchDir dir;
    write_marked(10, 10, 5);
    write_marked(12, 10, 2, "TALL.DAT");
    struct Case {
        const char* what;
        ff_setup_rec setup;
        // A refusal before the start prompt needs only the x that clears the message; one found
        // after the start needs a space first. Esc at the prompt ends the command with no further
        // key.
        std::string keys;
        int row;
        std::string text;
    };
    ff_setup_rec no_trn = training_setup(100, 5);
    no_trn.training_file_name[0] = '\0';
    ff_setup_rec no_dat = training_setup(100, 5);
    no_dat.data_file_name[0] = '\0';
    ff_setup_rec missing = training_setup(100, 5);
    set_name(missing.data_file_name, "NONE.DAT");
    ff_setup_rec full = training_setup(100, 5);
    // On Linux this device opens normally and fails when written to, so the case reaches the write
    // error and not an open error.
    set_name(full.training_file_name, "/dev/full");
    // 12 rows of 10 cells with 100 inputs: rows 11 and 12 would be dropped.
    ff_setup_rec tall = training_setup(100, 5);
    set_name(tall.data_file_name, "TALL.DAT");
    const Case cases[] = {
        {"no training name", no_trn, "x", 4, "Output Training file name is blank."},
        {"no data name", no_dat, "x", 4, "Input Data file name is blank."},
        {"Esc", training_setup(100, 5), "\x1b", 10, "Press any key to start (esc to cancel):"},
        {"121 inputs", training_setup(121, 5), "x", 4, "No. of Inputs is 121; a pattern has only 120 cells."},
        {"fewer outputs than patterns", training_setup(100, 4), " x", 2, "No. of Outputs is 4; the file holds 5 patterns."},
        {"more cells than inputs", tall, " x", 2, "No. of Inputs is 100; the patterns have 120 cells."},
        {"pattern file missing", missing, " x", 3, "Problem opening file NONE.DAT."},
        {"training file to a full device", full, " x", 9, "Problem writing output file /dev/full."},
    };
    for (const Case& c : cases) {
        // Every refusal comes before the training file is touched.
        dir.write("P.TRN", "old training file");
        // A fresh record for each case, so that no counts read from an earlier case's pattern file
        // carry over.
        pattern_display_rec rec{};
        s->waits.clear();
        s->keys(c.keys);
        create_training_file(c.setup, &rec);
        // A key left over would mean that the command ended before a prompt the case expects.
        EXPECT_EQ(s->pending(), 0u) << c.what;
        EXPECT_TRUE(s->shown(1, c.row, c.text)) << c.what;
        EXPECT_EQ(dir.read("P.TRN"), "old training file") << c.what;
        EXPECT_FALSE(s->shown(1, 16, "Done.")) << c.what;
    }
}

// A record made elsewhere with No. of Outputs -1 ended the program in a
// failed vector allocation; read, it holds the list's limits instead.
TEST(CreateTrainingFile, RunsOnAForeignRecordReadWithinTheLimits)
{
    Session s;
    ScratchDir dir;
    write_marked(2, 2, 1);
    // The last two numbers of a field are what the file stores and what the record must hold once
    // read: 14851 hidden nodes become 1000, -1 outputs become 1, and 4 inputs stay 4.
    const std::vector<test_support::ForeignField> fields = {
        {"No. of Inputs", 8, false, 4, 4},
        {"No. of Hidden Nodes", 10, false, 14851, 1000},
        {"No. of Outputs", 12, false, -1, 1},
    };
    std::string image = test_support::foreign_image(566, fields);
    // The length 6 takes in the closing NUL. Six bytes replace six, so the image keeps its size
    // and the later offsets stay true.
    image.replace(276, 6, std::string("P.TRN", 6));  // Training File Name
    image.replace(406, 6, std::string("P.DAT", 6));  // Data File Name
    dir.write("FOREIGN.SET", image);
    // The record is global, so it is reset to keep values set by another test out of this one.
    initialize_ff_setup(&g_ff_setup);
    quit_flag = response_quit;
    auto* app = new tffprsetapp;
    char name[] = "FOREIGN.SET";
    app->read_setup(name);
    TSetApp::destroy(app);
    test_support::expect_fields(&g_ff_setup, fields);

    pattern_display_rec rec{};
    s->keys(" x");
    create_training_file(g_ff_setup, &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 16, "Done."));
    const auto lines = text_lines(dir.read("P.TRN"));
    // A 2 x 2 pattern fills the 4 inputs exactly and the one output is its target: 5 lines for the
    // item, 19 in all, the last being that target.
    ASSERT_EQ(lines.size(), 1u + 1 + 4 + 1 + 1 + 4 + 1 + 1 + 5);
    EXPECT_EQ(lines[0], "  4   1");
    EXPECT_EQ(lines.back(), " 1.00");
}

// A cell of 25232 went into the training file as "25232.00", a line wider
// than the others, and the reader then counted no items.
TEST(CreateTrainingFile, CellsNeitherOnNorOffAreWrittenAsTheOffTheyShow)
{
    Session s;
    ScratchDir dir;
    pattern_rec cells{};
    // Six used cells, then two spare ones that the inputs reach.
    const int16_t stored[] = {1, 25232, -1, 0, -300, 2, 25232, 0};
    // Copies 8 cells only; the rest of the block stays 0 from the initialisation above.
    std::copy(std::begin(stored), std::end(stored), cells.cells);
    dir.write("P.DAT", pattern_file(2, 3, {cells}));
    // 2 x 3 gives 6 used cells, but the 8 inputs below also take cells 7 and 8, so the spare cell
    // of 25232 reaches the file as well.
    pattern_display_rec rec{};
    s->keys(" x");
    create_training_file(training_setup(8, 1), &rec);
    EXPECT_TRUE(s->shown(1, 16, "Done."));
    const auto lines = text_lines(dir.read("P.TRN"));
    ASSERT_EQ(lines.size(), 1u + 1 + 8 + 1 + 1 + 8 + 1 + 1 + 9);
    // The last 9 lines are the only item, 8 inputs and a target. 1, -1 and 0 are written as they
    // are, while 25232, -300 and 2 become -1.00, in the spare cell too.
    const std::vector<std::string> item(lines.end() - 9, lines.end());
    EXPECT_EQ(item, (std::vector<std::string>{" 1.00", "-1.00", "-1.00", " 0.00", "-1.00", "-1.00", "-1.00", " 0.00",
                                              " 1.00"}));
}
