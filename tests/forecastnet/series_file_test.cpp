/*
 * Checks the quarterly series reader on good and bad files, and the 1043-byte training record for
 * its defaults, its byte offsets and its loading from whole, short and foreign files. The series
 * tests ask for a count of values from a start quarter and look at the values or at the message
 * shown. The record tests that use files work on the global g_ffin_tr_setup, which keeps its
 * contents between reads, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "support/foreign_record.hpp"
#include "forecastnet/ffin_training.hpp"
#include "forecastnet/ffinctrn.hpp"
#include "forecastnet/ffinsetapp.hpp"

using namespace ffin_test;

TEST(ReadFileData, TakesValuesFromTheFirstLineWhoseYearAndQuarterReachTheStart)
{
    Session s;
    ScratchDir dir;
    // Year and quarter are compared each on its own, not as a date.
    dir.write("A.FDT", series_text(1960, 1, ramp(44, 0.0, 1.0)));   // 1960 Q1 .. 1970 Q4
    dir.write("B.FDT", series_text(1963, 1, ramp(12, 50.0, 1.0)));  // from 1963 Q1
    struct Case {
        const char* file;
        int year, qtr;
        float first, second;
    };
    // B.FDT begins in 1963 Q1, later than 1962 Q3, yet that line is skipped because quarter 1 is
    // below 3; the first line to pass both comparisons is 1963 Q3 with 50 + 2 = 52. In A.FDT, 1962
    // Q2 comes nine quarters after the first line, hence 9.
    const Case cases[] = {
        {"A.FDT", 1962, 2, 9.0f, 10.0f},
        {"B.FDT", 1962, 3, 52.0f, 53.0f},
        {"B.FDT", 1962, 2, 51.0f, 52.0f},
        {"A.FDT", 1953, 1, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float values[series_row_size] = {};
        // A marker just behind the four values asked for, which has to survive the read.
        values[4] = -1.0f;
        char name[file_name_size];
        std::strcpy(name, c.file);
        s->keys("");
        ASSERT_EQ(read_file_data(name, static_cast<int16_t>(c.year), static_cast<int16_t>(c.qtr), 4, values), 1)
            << c.file << " " << c.year << " " << c.qtr;
        EXPECT_EQ(values[0], c.first) << c.file << " " << c.year << " " << c.qtr;
        EXPECT_EQ(values[1], c.second);
        EXPECT_EQ(values[4], -1.0f) << "nothing past the count";
    }
}

TEST(ReadFileData, ReportsShortBadAndMissingFiles)
{
    Session s;
    ScratchDir dir;
    const std::string long_title(100, 'T');
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        std::string text;
    };
    // Too few lines and unreadable lines give different messages, and a title of 100 characters is
    // refused although four good lines follow it. The foreign bytes need the explicit length 14,
    // since the string would otherwise end at the zero byte.
    const Case cases[] = {
        {"short", series_text(1962, 1, ramp(3, 1.0, 1.0)), "Insufficient data in file S.FDT to process 4 items."},
        {"title only", "Title\r\n", "Insufficient data in file S.FDT to process 4 items."},
        {"blank line", "T\r\n1962 1 1\r\n\r\n1962 3 3\r\n1962 4 4\r\n", "Problem reading data file S.FDT"},
        {"two fields", "T\r\n1962 1 1\r\n1962 2\r\n1962 3 3\r\n1962 4 4\r\n", "Problem reading data file S.FDT"},
        {"foreign bytes", std::string("\x01\x02\xff\x00\x7f garbage\n", 14) + "more", "Problem reading data file"},
        {"long title", long_title + "\r\n1962 1 1\r\n1962 2 2\r\n1962 3 3\r\n1962 4 4\r\n",
         "Problem reading data file S.FDT"},
        {"missing", "", "S.FDT"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, or the missing case would find one.
        std::remove("S.FDT");
        if (!c.bytes.empty())
            dir.write("S.FDT", c.bytes);
        s->waits.clear();
        s->keys(" ");
        float values[series_row_size] = {};
        char name[] = "S.FDT";
        EXPECT_EQ(read_file_data(name, 1962, 1, 4, values), 0) << c.what;
        EXPECT_TRUE(s->shown_anywhere(c.text)) << c.what;
        EXPECT_EQ(s->pending(), 0u) << c.what;
    }
}

TEST(ReadFileData, IgnoresTrailingFieldsAndLinesAfterTheLastValue)
{
    Session s;
    ScratchDir dir;
    // Two values are asked for, so the garbage line is never needed. Lines end in a bare line feed
    // here, unlike those of series_text.
    dir.write("T.FDT", "Title\n1962 1 1.5 extra\n1962 2 2.5\ngarbage\n\n");
    float values[series_row_size] = {};
    char name[] = "T.FDT";
    EXPECT_EQ(read_file_data(name, 1962, 1, 2, values), 1);
    EXPECT_EQ(values[0], 1.5f);
    EXPECT_EQ(values[1], 2.5f);
}

TEST(FfinTrainingRec, DefaultsAndLayout)
{
    ffin_training_rec rec;
    // The fill pattern tells a field that the initialiser skips from one that it sets to zero.
    std::memset(&rec, 0x55, sizeof rec);
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    setup.no_of_inputs = 5;
    setup.no_of_outputs = 1;
    initialize_ffin_training_rec(setup, &rec);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
    // Reads a 16-bit field by its byte offset, low byte first, so the stored layout is tested and
    // not just the members.
    auto word = [&](int at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(word(0), 20);
    EXPECT_EQ(word(2), 0x5555) << "the look-ahead count is left alone";
    EXPECT_EQ(word(4), 5);
    EXPECT_EQ(word(6), 1);
    // A series takes 69 bytes: 65 for the name, then two each for year and quarter. The ten inputs
    // begin at 8, which puts the first year at 8 + 65 = 73 and the first output series at 8 + 690
    // = 698.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(bytes[8 + 69 * i], 0);
        EXPECT_EQ(word(73 + 69 * i), 1962);
        EXPECT_EQ(word(75 + 69 * i), 1);
    }
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(bytes[698 + 69 * j], 0);
        EXPECT_EQ(word(763 + 69 * j), 1962);
        // Outputs start one quarter after the inputs.
        EXPECT_EQ(word(765 + 69 * j), 2);
    }
}

TEST(FfinTrainingRec, SavesAndOpensTheRecordFileWholeShortAndForeign)
{
    Session s;
    ScratchDir dir;
    initialize_ff_setup(&g_ff_setup);
    quit_flag = response_quit;
    s->alt('q');
    auto* app = new tffinsetapp;

    g_ff_setup.no_of_inputs = 5;  // the program's start values
    g_ff_setup.no_of_outputs = 1;
    initialize_ffin_training_rec(g_ff_setup, &g_ffin_tr_setup);
    g_ffin_tr_setup.no_of_test_points = 4;
    // The last series reaches the end of the record: its name is at 698 + 4 * 69 = 974, its
    // quarter at 974 + 67 = 1041, and the record ends at 1043.
    set_name(g_ffin_tr_setup.output_series[4].file_name, "LAST.FDT");
    g_ffin_tr_setup.output_series[4].start_qtr = 3;
    char saved[] = "A.TRC";
    app->save_training_setup(saved);
    const std::string bytes = dir.read("A.TRC");
    ASSERT_EQ(bytes.size(), 1043u);
    EXPECT_EQ(bytes.substr(2, 2), std::string("\x04\x00", 2));
    EXPECT_EQ(bytes.substr(974, 9), std::string("LAST.FDT\0", 9));
    EXPECT_EQ(bytes.substr(1041, 2), std::string("\x03\x00", 2));

    // A short file changes only the bytes it holds.
    dir.write("SHORT.TRC", std::string("\x07\x00\x02\x00", 4));
    char shorter[] = "SHORT.TRC";
    app->read_training_setup(shorter);
    // The unary plus passes an int copy, as EXPECT_EQ takes references and fields of this record
    // can lie at odd offsets such as 1041.
    EXPECT_EQ(+g_ffin_tr_setup.no_of_training_points, 7);
    EXPECT_EQ(+g_ffin_tr_setup.no_of_test_points, 2);
    EXPECT_EQ(+g_ffin_tr_setup.output_series[4].start_qtr, 3);

    // A foreign file leaves no name without its end.
    dir.write("JUNK.TRC", std::string(1043, 'x'));
    char junk[] = "JUNK.TRC";
    app->read_training_setup(junk);
    // The file fills all 65 bytes of the name with x; a length of 64 means that the last byte was
    // set to zero after the read.
    EXPECT_EQ(std::strlen(g_ffin_tr_setup.input_series[0].file_name), 64u);
    EXPECT_EQ(std::strlen(g_ffin_tr_setup.output_series[4].file_name), 64u);

    app->read_training_setup(saved);
    EXPECT_EQ(std::memcmp(&g_ffin_tr_setup, bytes.data(), bytes.size()), 0);
    TSetApp::destroy(app);
}

TEST(FfinTrainingRec, ForeignRecordsAreReadWithinTheListsLimits)
{
    using test_support::ForeignField;
    auto year = [](int series) { return 8 + 69 * series + 65; };  // the outputs follow the ten inputs
    auto qtr = [](int series) { return 8 + 69 * series + 67; };
    // The last two numbers of an entry are what the file holds and what the record must hold after
    // the read: 300 look-ahead points become 10, quarter 9 becomes 4. Values out of range move to
    // the nearest limit, except that -3 look-ahead points become 1 although 0 is kept.
    const std::vector<ForeignField> cases[] = {
        {{"No. of Training Data Points", 0, false, -1, 1},
         {"No. of Look Ahead Test Points", 2, false, 300, 10},
         {"No. of Input Nodes", 4, false, 14851, 10},
         {"No. of Output Nodes", 6, false, -32768, 1},
         {"input 1 Start Year", static_cast<std::size_t>(year(0)), false, 0, 1953},
         {"input 1 Start Qtr", static_cast<std::size_t>(qtr(0)), false, 9, 4},
         {"input 10 Start Year", static_cast<std::size_t>(year(9)), false, 32767, 2050},
         {"output 5 Start Year", static_cast<std::size_t>(year(14)), false, -5, 1953},
         {"output 5 Start Qtr", static_cast<std::size_t>(qtr(14)), false, 0, 1}},
        {{"No. of Training Data Points", 0, false, 200, 127},
         {"No. of Look Ahead Test Points", 2, false, -3, 1},
         {"No. of Input Nodes", 4, false, 0, 1},
         {"No. of Output Nodes", 6, false, 6, 5}},
        // No look-ahead points is the value at program start: kept.
        {{"No. of Look Ahead Test Points", 2, false, 0, 0},
         {"No. of Training Data Points", 0, false, 127, 127},
         {"output 1 Start Qtr", static_cast<std::size_t>(qtr(10)), false, 2, 2}},
    };
    Session s;
    ScratchDir dir;
    initialize_ff_setup(&g_ff_setup);
    quit_flag = response_quit;
    auto* app = new tffinsetapp;
    char name[] = "FOREIGN.TRC";
    for (const auto& fields : cases) {
        dir.write(name, test_support::foreign_image(sizeof g_ffin_tr_setup, fields));
        app->read_training_setup(name);
        test_support::expect_fields(&g_ffin_tr_setup, fields);
    }
    TSetApp::destroy(app);
}
