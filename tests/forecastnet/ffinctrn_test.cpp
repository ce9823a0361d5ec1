/*
 * Runs create_training_file on small quarterly series and checks the screens, the two files it
 * writes and its refusals. A Fixture supplies a valid setup and training record, which a test
 * changes before the call; the series files are written to a scratch directory under the names in
 * the record. Keys are scripted beforehand, and the number left unread shows whether the expected
 * prompts came. The expected bounds and values are worked out by hand from the ramps that fill the
 * series.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "forecastnet/ffinctrn.hpp"

using namespace ffin_test;

namespace {

// A valid starting point: one input and one output series, the default 20 training points and 4
// look-ahead points. Tests change one part of it to get their case.
struct Fixture {
    Fixture()
    {
        // The counts go into setup before the training record is initialised from it, and the
        // record's own fields are changed only after that, so that initialising cannot overwrite
        // them.
        initialize_ff_setup(&setup);
        setup.no_of_inputs = 1;
        setup.no_of_outputs = 1;
        initialize_ffin_training_rec(setup, &rec);
        rec.no_of_test_points = 4;
        set_name(setup.training_file_name, "F.TRN");
        set_name(setup.test_file_name, "F.TST");
        set_name(rec.input_series[0].file_name, "IN.FDT");
        set_name(rec.output_series[0].file_name, "OUT.FDT");
    }
    ff_setup_rec setup;
    ffin_training_rec rec;
};

// The text of one data line without its line end, 7 characters wide up to 9999.99.
std::string value_line(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%7.2f", v);
    return text;
}

}  // namespace

TEST(CreateTrainingFile, WritesTrainingAndTestFilesWithLookAheadPoints)
{
    Session s;
    ScratchDir dir;
    Fixture f;
    // Inputs 10, 12, ... from 1962 Q1; outputs 1000, 1001, ... of which
    // 1962 Q2 is the first taken.
    dir.write("IN.FDT", series_text(1962, 1, ramp(30, 10.0, 2.0)));
    dir.write("OUT.FDT", series_text(1962, 1, ramp(30, 1000.0, 1.0)));
    // One key starts the run and the other clears the final screen.
    s->keys("  ");
    create_training_file(f.setup, f.rec);
    EXPECT_TRUE(s->shown(1, 1, "Neural Net Financial Forecasting: Create Training and Test Files"));
    EXPECT_TRUE(s->shown(1, 5, "Output Training File: F.TRN"));
    EXPECT_TRUE(s->shown(1, 8, "Number of training file points: 20"));
    EXPECT_TRUE(s->shown(1, 9, "Number of test file points: 24"));
    EXPECT_TRUE(s->shown(1, 12, "Input Node #1 File Name: IN.FDT"));
    EXPECT_TRUE(s->shown(1, 13, "Start Year: 1962, Qtr: 1"));
    EXPECT_TRUE(s->shown(1, 17, "Start Year: 1962, Qtr: 2"));
    EXPECT_TRUE(s->shown(21, 2, " 24 of  24 items done."));
    // The same place held the training file's name earlier, so this text comes from a later
    // screen.
    EXPECT_TRUE(s->shown(1, 5, "Done."));
    EXPECT_TRUE(s->shown(1, 7, "Press key to clear:"));
    EXPECT_EQ(s->pending(), 0u);

    const auto trn = text_lines(dir.read("F.TRN"));
    const auto tst = text_lines(dir.read("F.TST"));
    // Bounds over the 20 training points with 10% of the range either side:
    // inputs 10..48, outputs 1001..1020.
    const std::vector<std::string> head = {"  1   1",  "minimum", "   6.20", " 999.10",
                                           "maximum", "  51.80", "1021.90", "training data"};
    // One input and one output line to a point: 20 points make 40 lines, and 24 make 48.
    ASSERT_EQ(trn.size(), head.size() + 40);
    ASSERT_EQ(tst.size(), head.size() + 48);
    // The test file carries the bounds of the training points too: 10% of 38 is 3.8, giving 6.20
    // and 51.80. Its look-ahead inputs run on to 56, beyond that maximum.
    for (std::size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(trn[i], head[i]);
        EXPECT_EQ(tst[i], head[i]);
    }
    // Point k pairs the input of one quarter with the output of the next, so the first pair is 10
    // and 1001. The first 20 points are the same in both files.
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(tst[head.size() + 2 * k], value_line(10.0 + 2 * k)) << k;
        EXPECT_EQ(tst[head.size() + 2 * k + 1], value_line(1001.0 + k)) << k;
        if (k < 20) {
            EXPECT_EQ(trn[head.size() + 2 * k], tst[head.size() + 2 * k]);
            EXPECT_EQ(trn[head.size() + 2 * k + 1], tst[head.size() + 2 * k + 1]);
        }
    }
    // The lines compared above carry no line ends, so the CR LF is checked on the raw bytes.
    EXPECT_EQ(dir.read("F.TST").substr(0, 9), "  1   1\r\n");
}

TEST(CreateTrainingFile, NoLookAheadAConstantSeriesAndTwoSeriesOfEachKind)
{
    Session s;
    ScratchDir dir;
    Fixture f;
    // Without look-ahead points both files hold the same 20 points and must match byte for byte.
    f.rec.no_of_test_points = 0;
    f.rec.no_of_input_nodes = 2;
    f.rec.no_of_output_nodes = 2;
    // setup.no_of_outputs stays 1, yet the header below says 2: that count follows the record.
    f.setup.no_of_inputs = 2;
    set_name(f.rec.input_series[1].file_name, "FLAT.FDT");
    // One file serves as an input and as an output. As an output it is read from a quarter later,
    // so its values are 2 to 21 and not 1 to 20.
    set_name(f.rec.output_series[1].file_name, "IN.FDT");
    dir.write("IN.FDT", series_text(1962, 1, ramp(25, 1.0, 1.0)));
    dir.write("OUT.FDT", series_text(1962, 1, ramp(25, 1.0, 1.0)));
    dir.write("FLAT.FDT", series_text(1962, 1, std::vector<double>(25, 7.0)));
    s->keys("  ");
    create_training_file(f.setup, f.rec);
    EXPECT_TRUE(s->shown(1, 9, "Number of test file points: 20"));
    const auto trn = text_lines(dir.read("F.TRN"));
    EXPECT_EQ(dir.read("F.TRN"), dir.read("F.TST"));
    // The bounds are in series order, inputs first. 1 to 20 widens by 1.9 to -0.90 and 21.90, and
    // 2 to 21 to 0.10 and 22.90. The constant series has a range of 0, so its bounds both stay at
    // 7.00.
    const std::vector<std::string> head = {"  2   2", "minimum", "  -0.90", "   7.00", "   0.10", "   0.10",
                                           "maximum", "  21.90", "   7.00", "  22.90", "  22.90", "training data"};
    ASSERT_EQ(trn.size(), head.size() + 4 * 20);
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(trn[i], head[i]) << i;
    // Item 1: both inputs, then both outputs (the second from 1962 Q2).
    EXPECT_EQ(trn[12], "   1.00");
    EXPECT_EQ(trn[13], "   7.00");
    EXPECT_EQ(trn[14], "   2.00");
    EXPECT_EQ(trn[15], "   2.00");
}

// Each case spoils one thing in a valid fixture, and has to show its text, read just its keys and
// leave both output files without content.
TEST(CreateTrainingFile, RefusesBlankNamesBadCountsEscAndBadSeriesWritingNothing)
{
    Session s;
    ScratchDir dir;
    dir.write("IN.FDT", series_text(1962, 1, ramp(30, 10.0, 2.0)));
    dir.write("OUT.FDT", series_text(1962, 1, ramp(30, 1000.0, 1.0)));
    // One value fewer than the 24 points the fixture asks for.
    dir.write("SHORT.FDT", series_text(1962, 1, ramp(23, 1.0, 1.0)));
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Fixture&);
        std::string keys;
        std::string text;
    };
    // Names and counts are refused before the start prompt, so one key clears the message. Trouble
    // with a series or an output file comes after it and takes two. 127 + 2 = 129 is the smallest
    // total over the limit. On Linux, writes to /dev/full fail as if the disk were full.
    const Case cases[] = {
        {"training name", [](Fixture& f) { f.setup.training_file_name[0] = '\0'; }, " ",
         "Training file name is blank."},
        {"test name", [](Fixture& f) { f.setup.test_file_name[0] = '\0'; }, " ", "Test file name is blank."},
        {"input name", [](Fixture& f) { f.rec.input_series[0].file_name[0] = '\0'; }, " ",
         "Input Node #1 file name is blank."},
        {"output name",
         [](Fixture& f) {
             f.rec.no_of_output_nodes = 2;
             set_name(f.rec.output_series[0].file_name, "OUT.FDT");
         },
         " ", "Output Node #2 file name is blank."},
        {"129 points", [](Fixture& f) { f.rec.no_of_training_points = 127; f.rec.no_of_test_points = 2; }, " ",
         "127 training and 2 look-ahead points: a series holds at most 128."},
        {"11 input series", [](Fixture& f) { f.rec.no_of_input_nodes = 11; }, " ",
         "Series counts 11 and 1 are outside 1..10 and 1..5."},
        {"0 output series", [](Fixture& f) { f.rec.no_of_output_nodes = 0; }, " ",
         "Series counts 1 and 0 are outside 1..10 and 1..5."},
        {"Esc", [](Fixture&) {}, "\x1b", "Press any key to start (esc to cancel):"},
        {"short series", [](Fixture& f) { set_name(f.rec.output_series[0].file_name, "SHORT.FDT"); }, "  ",
         "Insufficient data in file SHORT.FDT to process 24 items."},
        {"missing series", [](Fixture& f) { set_name(f.rec.output_series[0].file_name, "NONE.FDT"); }, "  ",
         "NONE.FDT"},
        {"training file to a full device", [](Fixture& f) { set_name(f.setup.training_file_name, "/dev/full"); },
         "  ", "Problem writing output file /dev/full."},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that no change carries over to the next.
        Fixture f;
        c.change(f);
        // The session is shared, so screens left from the previous case could satisfy the search
        // for this one's text.
        s->waits.clear();
        s->keys(c.keys);
        create_training_file(f.setup, f.rec);
        EXPECT_TRUE(s->shown_anywhere(c.text)) << c.what;
        EXPECT_EQ(s->pending(), 0u) << c.what;
        // The directory is shared as well: a file written by one case would make the later ones
        // fail too.
        EXPECT_TRUE(dir.read("F.TRN").empty()) << c.what;
        EXPECT_TRUE(dir.read("F.TST").empty()) << c.what;
        EXPECT_FALSE(s->shown_anywhere("Done.")) << c.what;
    }
}

// Refusals of our own with the longest series name a record holds, or the
// widest numbers, are read whole: no row of them runs past column 80.
TEST(CreateTrainingFile, LongRefusalsKeepEveryRowWithinTheScreen)
{
    Session s;
    ScratchDir dir;
    // 64 characters. After "Value 11 of " the row is 76 long; with the rest of the message on it,
    // it would be 115.
    const std::string wide = std::string(60, 'W') + ".FDT";
    dir.write("IN.FDT", series_text(1962, 1, ramp(30, 10.0, 2.0)));
    dir.write("OUT.FDT", series_text(1962, 1, ramp(30, 1000.0, 1.0)));
    dir.write(wide, series_text(1962, 1, ramp(30, 9990.0, 1.0)));
    // Rows are compared as a block that includes the blank row before the prompt, so a message
    // broken in another place fails.
    struct Case {
        const char* what;
        void (*change)(Fixture&, const std::string& wide);
        std::string keys;
        std::vector<std::string> rows;
    };
    // The ramp from 9990 reaches 10000 at value 11, and 10000.00 needs 8 characters where the
    // format has 7. The counts of -32768 are the widest an int16_t can print; their sum is far
    // below 128, so an upper limit alone would let them pass.
    const Case cases[] = {
        {"value too wide", [](Fixture& f, const std::string& w) { set_name(f.rec.input_series[0].file_name, w); },
         "  ", {"Value 11 of " + wide, "does not fit the training file format.", "", "Press key to cancel:"}},
        {"point counts",
         [](Fixture& f, const std::string&) { f.rec.no_of_training_points = f.rec.no_of_test_points = -32768; }, " ",
         {"-32768 training and -32768 look-ahead points: a series holds at most 128.", "", "Press key to cancel:"}},
        {"series counts",
         [](Fixture& f, const std::string&) { f.rec.no_of_input_nodes = f.rec.no_of_output_nodes = -32768; }, " ",
         {"Series counts -32768 and -32768 are outside 1..10 and 1..5.", "", "Press key to cancel:"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f, wide);
        s->waits.clear();
        s->keys(c.keys);
        create_training_file(f.setup, f.rec);
        EXPECT_TRUE(s->shown_rows(c.rows)) << c.what;
        EXPECT_EQ(s->pending(), 0u) << c.what;
        EXPECT_TRUE(dir.read("F.TRN").empty()) << c.what;
    }
}
