/*
 * Drives the forecast run's menu, prompts, screens, printer listing and results file with scripted
 * keys and compares the outcome with numbers worked out here. LoadedRun writes a regular data
 * file, loads it and builds a network with zero weights, so the forecast is known without any
 * training. Session and ScratchDir must exist before it, because loading takes a key and the
 * relative file names have to land in the scratch directory. Keys are queued before a call, and a
 * pending count of zero afterwards shows that the call took them all.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "forecastnet/ffinrun.hpp"

using namespace ffin_test;

namespace {

// A test file with n_in inputs and n_out outputs: input i of item k is
// 10 k + i, output j is 100 + k + j; bounds 0..200 throughout.
std::string test_file(int n_in, int n_out, int items)
{
    std::string t;
    char line[64];
    // With one input and one output, eight lines come before the first item: the counts, three
    // captions, and a minimum and a maximum for each of the two columns.
    std::snprintf(line, sizeof line, "%3d  %2d\r\nminimum\r\n", n_in, n_out);
    t += line;
    for (int i = 0; i < n_in + n_out; ++i)
        t += "   0.00\r\n";
    t += "maximum\r\n";
    for (int i = 0; i < n_in + n_out; ++i)
        t += " 200.00\r\n";
    t += "training data\r\n";
    // Items count from 1. Item 2 of a file with two inputs and one output gives 21.00, 22.00 and
    // 103.00; with no items the file ends after the caption.
    for (int k = 1; k <= items; ++k) {
        for (int i = 1; i <= n_in; ++i) {
            std::snprintf(line, sizeof line, "%7.2f\r\n", 10.0 * k + i);
            t += line;
        }
        for (int j = 1; j <= n_out; ++j) {
            std::snprintf(line, sizeof line, "%7.2f\r\n", 100.0 + k + j);
            t += line;
        }
    }
    return t;
}

// A loaded test set, zero weights (every output 0.5 of the output range)
// and the network, freed at the end.
struct LoadedRun {
    LoadedRun(Session& s, int n_in, int n_out, int items, const char* name = "R.TST")
    {
        initialize_ff_setup(&setup);
        setup.no_of_inputs = static_cast<int16_t>(n_in);
        setup.no_of_hidden = 3;
        setup.no_of_outputs = static_cast<int16_t>(n_out);
        set_name(setup.test_file_name, name);
        set_name(setup.training_file_name, name);
        set_name(setup.in_weights_file_name, "R.WTS");
        set_name(setup.data_file_name, "R.RES");
        // Binary mode keeps the line ends as given, and the file must be closed before the load
        // below, or buffered bytes could be missing from it.
        std::FILE* f = std::fopen(name, "wb");
        const std::string bytes = test_file(n_in, n_out, items);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // The load waits for one key; queued here, it is used up before a test queues its own.
        s->keys(" ");
        process_training_file(name, setup.no_of_inputs, setup.no_of_outputs, &ts);
        w = initialize_weights(setup, 0);
        allocate_network(setup, &net);
    }
    ~LoadedRun()
    {
        free_network(&net);
        free_training_pointers(&ts);
        free_weights(&w);
    }
    // The forecast of every item: sigmoid(0) = 0.5 mapped back to 0..200.
    double forecast() const { return (0.5 - setup.norm_out_min) / setup.norm_out_range * 200.0; }

    ff_setup_rec setup;
    training_set_rec ts{};
    weights_rec w{};
    network_rec net{};
};

// Formats a value as the program's line should show it, so that width and rounding are compared
// too: "%7.2f" turns 31.0 into two spaces and 31.00.
std::string fixed(const char* fmt, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

}  // namespace

TEST(GetCommand, ShowsTheMenuAndTakesOnlyLowerCaseCommands)
{
    Session s;
    con::clear();
    // Seven keys that must be passed over, then the one that is accepted. Had an earlier key been
    // taken, the rest would still be pending.
    s->keys("RNPFXq").ext(con::scan::f1).keys("f");
    EXPECT_EQ(get_command(), 'f');
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(row(18).substr(29), "r: Run Network");
    EXPECT_EQ(row(19).substr(29), "n: Get New Input Data");
    EXPECT_EQ(row(20).substr(29), "p: Print All Items");
    EXPECT_EQ(row(21).substr(29), "f: Write Error Results to File");
    EXPECT_EQ(row(22).substr(29), "x: Exit");
    EXPECT_EQ(row(24).substr(29), "Response:");
    // The prompt fills columns 30 to 38, so the cursor waits one blank further on.
    EXPECT_EQ(con::where_x(), 40);
    EXPECT_EQ(con::where_y(), 24);
}

TEST(GetTestItem, RepeatsThePromptUntilAValidNumberAndListsTheInputs)
{
    Session s;
    ScratchDir dir;
    // Where the inputs are listed: a single one on row 11, five on every second row from 7 to 15,
    // ten on rows 7 to 16.
    struct Case {
        int inputs;
        int first_row, step;
    };
    const Case cases[] = {{1, 11, 2}, {5, 7, 2}, {10, 7, 1}};
    for (const Case& c : cases) {
        LoadedRun r(s, c.inputs, 1, 4);
        s->waits.clear();
        // Nothing, 0, 5, text, a long line cut to its first 5 characters.
        s->keys("\r").keys("0\r").keys("5\r").keys("abc\r").keys("3333333\r").keys("3\r");
        EXPECT_EQ(get_test_item(r.setup, r.ts), 3) << c.inputs;
        EXPECT_EQ(s->pending(), 0u);
        // One wait per key of the six answers, Enter included: 19 in all. The long line's seven
        // digits are all read although five are kept, and 33333 is above 4, so it is refused as
        // well.
        EXPECT_EQ(s->waits.size(), 1u + 2 + 2 + 4 + 8 + 2);
        EXPECT_TRUE(s->shown(1, 5, "Enter data item number (1 to 4):"));
        for (int i = 1; i <= c.inputs; ++i)
            EXPECT_EQ(row(c.first_row + c.step * (i - 1)), "Input #" + std::to_string(i) + ": " +
                                                               fixed("%7.2f", 30.0 + i))
                << c.inputs << " " << i;
    }
}

TEST(RunFfinNet, ShowsForecastsAndActualValuesAtColumn50)
{
    Session s;
    ScratchDir dir;
    struct Case {
        int outputs;
        int first;
    };
    // With one output the caption is on row 11, the forecast on 13 and the actual value on 14;
    // with three outputs they take row 9, rows 11 to 13 and rows 14 to 16.
    for (const Case& c : {Case{1, 11}, Case{3, 9}}) {
        LoadedRun r(s, 2, c.outputs, 3);
        // Removes what the load left on the screen, since the row below the last actual value must
        // turn out empty.
        con::clear();
        run_ffin_net(r.setup, r.ts, r.net, r.w, 2);
        EXPECT_EQ(row(c.first).substr(49), "Data Item  2:");
        for (int k = 1; k <= c.outputs; ++k) {
            EXPECT_EQ(row(c.first + 1 + k).substr(49),
                      "Net Output[" + std::to_string(k) + "]:   " + fixed("%7.2f", r.forecast()));
            EXPECT_EQ(row(c.first + 1 + c.outputs + k).substr(49),
                      "Actual Value[" + std::to_string(k) + "]: " + fixed("%7.2f", 102.0 + k));
        }
        EXPECT_EQ(row(c.first + 2 + 2 * c.outputs), "");
    }
}

TEST(PrintResults, ListsEveryItemWithTheErrorOnThePrinter)
{
    Session s;
    ScratchDir dir;
    LoadedRun r(s, 2, 1, 3);
    print_results(r.setup, r.ts, r.net, r.w);
    const auto lines = text_lines(dir.read("PRINTER.TXT"));
    ASSERT_EQ(lines.size(), 6u + 3);
    EXPECT_EQ(lines[0], "Training File: R.TST");
    EXPECT_EQ(lines[1], "Test File: R.TST");
    EXPECT_EQ(lines[2], "Weights File: R.WTS");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Number of hidden layer nodes: 3");
    EXPECT_EQ(lines[5], "Item#   Input #1  Input #2     N Out #1    D Out #1    Error");
    const double f = r.forecast();
    // Item 1 has the actual value 102. With a single output the error is the distance divided by
    // the square root of 2: a forecast of 100 would give 2 / 1.414 = 1.414.
    const double error = std::fabs(f - 101.0 - 1) / std::sqrt(2.0);
    EXPECT_EQ(lines[6], "  1.     11.00     12.00  \xb3" + fixed(" %9.2f", f) + " \xb3    102.00 \xb3    " +
                            fixed("%5.3f", error));
}

TEST(PrintResults, APrinterThatCannotTakeTheListingIsReported)
{
    Session s;
    ScratchDir dir;
    LoadedRun r(s, 2, 1, 3);
    // /dev/full can be opened, but writes to it fail for lack of space, so the failure appears
    // while writing or flushing and not at the open.
    std::filesystem::create_symlink("/dev/full", dir.file("PRINTER.TXT"));
    s->waits.clear();
    s->keys(" ");
    print_results(r.setup, r.ts, r.net, r.w);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 9, "Problem writing output file PRINTER.TXT."));
}

TEST(WriteResultsToFile, WritesForecastsErrorsAndMeans)
{
    Session s;
    ScratchDir dir;
    LoadedRun r(s, 2, 1, 3);
    s->waits.clear();
    // One key starts the load and one confirms after it. The function is given no training set: it
    // reads the file named in the setup itself.
    s->keys("  ");
    write_results_to_file(r.setup, r.net, r.w);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 5, "Training data file: R.TST"));
    EXPECT_TRUE(s->shown(1, 7, "Output data will be written to file: R.RES"));
    EXPECT_TRUE(s->shown(1, 9, "Press key to start (esc to cancel):"));
    EXPECT_EQ(row(1), "") << "the screen is cleared at the end";
    const auto lines = text_lines(dir.read("R.RES"));
    ASSERT_EQ(lines.size(), 4u + 3 + 2);
    EXPECT_EQ(lines[0], "Training File: R.TST");
    EXPECT_EQ(lines[1], "Weights File: R.WTS");
    EXPECT_EQ(lines[2], "Network: 2  3  1");
    EXPECT_EQ(lines[3], "    Net 1    Actual 1       Error  Norm Error");
    const double f = r.forecast();
    double sum = 0, norm_sum = 0;
    for (int k = 1; k <= 3; ++k) {
        const double actual = 101.0 + k;
        const double error = std::fabs(f - actual) / std::sqrt(2.0);
        // Maps the actual value from 0..200 into the network's output range, the reverse of
        // forecast(). With a minimum of 0.1 and a range of 0.8, for example, 102 becomes 0.508 and
        // its error 0.008 / 1.414 = 0.0057.
        const double norm_target = actual / 200.0 * r.setup.norm_out_range + r.setup.norm_out_min;
        const double norm_error = std::fabs(0.5 - norm_target) / std::sqrt(2.0);
        sum += error;
        norm_sum += norm_error;
        EXPECT_EQ(lines[3 + k], fixed("%9.2f ", f) + "  " + fixed("%9.2f ", actual) + "  " +
                                    fixed("%9.4f ", error) + fixed("%9.4f", norm_error));
    }
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], fixed("%9.4f  ", sum / 3) + fixed("%9.4f", norm_sum / 3));
}

TEST(WriteResultsToFile, BlankNamesEscAFailedLoadOrWriteLeaveTheOldResults)
{
    Session s;
    ScratchDir dir;
    LoadedRun r(s, 2, 1, 3);
    struct Case {
        const char* what;
        // A bit mask: 3 blanks both names, and then the data file name is the one reported.
        int blank;  // 1 data, 2 training
        const char* training;
        std::string keys;
        std::string text;
        const char* data = "R.RES";
    };
    const Case cases[] = {
        {"data name", 1, "R.TST", " ", "Output Data file name is blank."},
        {"both names", 3, "R.TST", " ", "Output Data file name is blank."},
        {"training name", 2, "R.TST", " ", "Training file name is blank."},
        {"Esc", 0, "R.TST", "\x1b", "Press key to start (esc to cancel):"},
        {"Esc after the load", 0, "R.TST", " \x1b", "Press key to continue (esc to cancel):"},
        {"foreign training file", 0, "R.WTS", "  ", "These numbers do not agree with setup."},
        {"full device", 0, "R.TST", "   ", "Problem writing output file /dev/full.", "/dev/full"},
    };
    // Numbers that do not match the setup's two inputs and one output. The weights are passed from
    // memory here, so this name is free for the purpose.
    dir.write("R.WTS", "1 2 3\r\n");
    for (const Case& c : cases) {
        ff_setup_rec setup = r.setup;
        set_name(setup.training_file_name, c.training);
        set_name(setup.data_file_name, c.data);
        if (c.blank & 1)
            setup.data_file_name[0] = '\0';
        if (c.blank & 2)
            setup.training_file_name[0] = '\0';
        // The old results stay: a refusal comes before the file is opened.
        dir.write("R.RES", "old results");
        s->waits.clear();
        // A space passes a prompt or dismisses a message, so the full device needs three: start,
        // continue and the error message.
        s->keys(c.keys);
        write_results_to_file(setup, r.net, r.w);
        EXPECT_EQ(s->pending(), 0u) << c.what;
        EXPECT_TRUE(s->shown_anywhere(c.text)) << c.what;
        EXPECT_EQ(dir.read("R.RES"), "old results") << c.what;
        EXPECT_EQ(row(1), "") << c.what;
    }
}

TEST(RunFfinNetwork, EndsOnBlankNamesEscAndFailedLoads)
{
    Session s;
    ScratchDir dir;
    ff_setup_rec base;
    initialize_ff_setup(&base);
    base.no_of_inputs = 1;
    base.no_of_hidden = 2;
    base.no_of_outputs = 1;
    set_name(base.in_weights_file_name, "N.WTS");
    set_name(base.test_file_name, "N.TST");
    // The test file is valid throughout while N.WTS is never written, so the last case gets past
    // the test file and fails on the weights.
    dir.write("N.TST", test_file(1, 1, 2));
    struct Case {
        const char* what;
        int blank;  // 1 weights, 2 test, 3 both
        std::string keys;
        std::string text;
    };
    const Case cases[] = {
        {"weights name", 1, "x", "Input weights file name is blank."},
        {"both names", 3, "x", "Input weights file name is blank."},
        {"test name", 2, "x", "Test file name is blank."},
        {"Esc", 0, "\x1b", "Press any key to continue (esc to cancel):"},
        {"Esc after the test file", 0, " \x1b", "Press key to continue (esc to cancel):"},
        {"no weights file", 0, "  x", "N.WTS"},
    };
    for (const Case& c : cases) {
        ff_setup_rec setup = base;
        if (c.blank & 1)
            setup.in_weights_file_name[0] = '\0';
        if (c.blank & 2)
            setup.test_file_name[0] = '\0';
        s->waits.clear();
        s->keys(c.keys);
        run_ffin_network(setup);
        EXPECT_EQ(s->pending(), 0u) << c.what;
        EXPECT_TRUE(s->shown_anywhere(c.text)) << c.what;
        EXPECT_TRUE(s->shown(1, 3, "Neural Network Financial Forecasting: Run Network")) << c.what;
    }
}

TEST(RunFfinNetwork, ATestFileWithoutItemsKeepsOnlyResultsAndExit)
{
    Session s;
    ScratchDir dir;
    LoadedRun r(s, 1, 1, 0, "E.TST");
    ff_setup_rec setup = r.setup;
    // The run loads its weights from disk, so the zero weights in memory have to be written first.
    write_weights(r.w, "R.WTS", setup);
    s->waits.clear();
    // Two spaces pass the loading prompts. After that r, n and p must not ask for anything: if n
    // prompted for an item number, p and x would be typed into that prompt and the run would not
    // end.
    s->keys("  ").keys("rnpx");
    run_ffin_network(setup);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_FALSE(s->shown_anywhere("Enter data item number"));
    EXPECT_FALSE(s->shown_anywhere("Data Item"));
    EXPECT_TRUE(dir.read("PRINTER.TXT").empty());
}
