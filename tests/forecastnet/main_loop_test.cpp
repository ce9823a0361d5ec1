#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "forecastnet/forecastnet.hpp"

using namespace ffin_test;

TEST(ForecastnetMain, BuildsTheFilesTrainsRunsPrintsAndWritesResultsThroughTheMenus)
{
    Session s;
    ScratchDir dir;
    // One input series and the same series one quarter on as the output.
    dir.write("IN.FDT", series_text(1962, 1, ramp(30, 100.0, 5.0)));
    dir.write("OUT.FDT", series_text(1962, 1, ramp(30, 100.0, 5.0)));
    using namespace con::scan;
    // Notice and About.
    s->keys(" \r");
    // SETUP PARAMETERS: one input, then the weights, training, test and
    // results file names (rows 8 to 12).
    s->ext(f3);
    for (int i = 0; i < 3; ++i)
        s->ext(down);
    s->keys("\r1\r");
    for (int i = 0; i < 4; ++i)
        s->ext(down);
    for (const char* name : {"F.WTS", "F.WTS", "F.TRN", "F.TST", "F.RES"})
        s->keys("\r").keys(name).keys("\r").ext(down);
    s->keys("\x1b");
    // TRAINING PARAMETERS: 4 look-ahead points, one input series.
    s->alt('t').keys("s");
    s->ext(down).keys("\r4\r");
    s->ext(down).ext(down).ext(down).keys("\r1\r");
    s->ext(down).keys("\rIN.FDT\r");
    for (int i = 0; i < 4; ++i)
        s->ext(down);
    s->keys("\rOUT.FDT\r");
    s->keys("\x1b");
    // Create Training File.
    s->alt('t').keys("c").keys("  ");
    // Train Network until every item is right.
    s->ext(ctrl_f9).keys("   ");
    // Run Network: item 1, item 22, print, results file, exit.
    s->ext(ctrl_f4).keys("  ");
    s->keys("r").keys("n22\r").keys("r").keys("p").keys("f  ").keys("x");
    s->alt('q');

    try {
        EXPECT_EQ(forecastnet_main(), 0);
    } catch (const con::ScriptExhausted&) {
        s->dump();
        FAIL() << "the program waited for more keys";
    }
    EXPECT_EQ(s->pending(), 0u);

    const auto trn = text_lines(dir.read("F.TRN"));
    const auto tst = text_lines(dir.read("F.TST"));
    ASSERT_EQ(trn.size(), 8u + 2 * 20);
    ASSERT_EQ(tst.size(), 8u + 2 * 24);
    EXPECT_EQ(trn[0], "  1   1");
    EXPECT_EQ(trn[8], " 100.00");  // item 1: 1962 Q1 input
    EXPECT_EQ(trn[9], " 105.00");  // and 1962 Q2 output
    EXPECT_EQ(tst[8 + 2 * 23], " 215.00");

    // Item 22 lies beyond the training period; the net forecasts it well.
    EXPECT_TRUE(s->shown(50, 11, "Data Item  1:"));
    EXPECT_TRUE(s->shown(50, 11, "Data Item 22:"));
    EXPECT_TRUE(s->shown(50, 14, "Actual Value[1]:  210.00"));
    EXPECT_TRUE(s->shown(1, 11, "Input #1:  205.00"));

    const auto printed = text_lines(dir.read("PRINTER.TXT"));
    ASSERT_EQ(printed.size(), 6u + 24);
    EXPECT_EQ(printed[0], "Training File: " + dir.file("F.TRN"));
    EXPECT_EQ(printed[5], "Item#   Input #1     N Out #1    D Out #1    Error");
    EXPECT_EQ(printed[6].substr(0, 14), "  1.    100.00");

    const auto results = text_lines(dir.read("F.RES"));
    ASSERT_EQ(results.size(), 4u + 20 + 2);
    EXPECT_EQ(results[2], "Network: 1  10  1");
    EXPECT_EQ(results[24], "");
    float mean = 0, norm_mean = 0;
    ASSERT_EQ(std::sscanf(results[25].c_str(), "%f %f", &mean, &norm_mean), 2);
    EXPECT_LT(mean, 10.0f);
    EXPECT_LT(norm_mean, 0.1f);
}
