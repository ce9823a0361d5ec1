/*
 * Drives the forecasting program through a terminal, from its menus to the two files it writes,
 * and compares these with values worked out from made-up input series. Each step sends keys and
 * then waits for the screen to show their effect before going on. Waits that later keys depend on
 * are ASSERTs, so a missed screen ends the test instead of sending keys to the wrong place.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

namespace {

// Builds a heading and 30 lines of year, a number running from 1 to 4, and value. The values rise
// by one from first, so a number found in the output tells which point it came from: 123 can only
// be point 23 of series(100).
std::string series(int first)
{
    std::string text = "Series\n";
    for (int k = 0; k < 30; ++k)
        text += std::to_string(1962 + k / 4) + " " + std::to_string(1 + k % 4) + " " + std::to_string(first + k) + "\n";
    return text;
}

// Counts CR LF pairs; a bare line feed or an unfinished last line adds nothing.
std::size_t count_lines(const std::string& bytes)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        ++n;
    return n;
}

}  // namespace

// The real program in a terminal: notice, About, TRAINING PARAMETERS with
// one input series and four look-ahead points, Create Training File, Quit;
// then the two files.
TEST(ForecastnetInTmux, CreatesTheTrainingAndTestFilesAndQuits)
{
    // Declared before tmux and so destroyed after it: the directory outlasts the program working
    // in it.
    test_support::ScratchDir dir;
    dir.write("IN.FDT", series(100));
    dir.write("OUT.FDT", series(500));
    e2e::ProgramInTmux tmux(LMW_FORECASTNET, "forecastnet", dir.path().string());
    // A fatal failure inside the helper would only leave the helper; the macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Financial Forecasting"));
    const std::string menu = tmux.lines().at(0);
    EXPECT_NE(menu.find("Train"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Data"), std::string::npos) << menu;

    tmux.keys({"M-t"});
    ASSERT_TRUE(tmux.wait_for_text("Setup Training Rec...")) << tmux.screen();
    tmux.keys({"s"});
    ASSERT_TRUE(tmux.wait_for_text("TRAINING PARAMETERS")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_text("Input Node #3 File Name")) << tmux.screen();
    tmux.keys({"Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter No. of Look Ahead")) << tmux.screen();
    tmux.text("4");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("No. of Look Ahead Test Points:  4")) << tmux.screen();
    const char* names[] = {"E.TRN", "E.TST"};
    for (const char* name : names) {
        tmux.keys({"Down", "Enter"});
        tmux.text(name);
        tmux.keys({"Enter"});
        ASSERT_TRUE(tmux.wait_for_text(name)) << tmux.screen();
    }
    tmux.keys({"Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter No. of Input Nodes")) << tmux.screen();
    tmux.text("1");
    tmux.keys({"Enter"});
    // One input node removes the rows of the others. The cursor steps below count on the shortened
    // list, so wait until it is redrawn.
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("Input Node #2") == std::string::npos; }))
        << tmux.screen();
    tmux.keys({"Down", "Enter"});
    tmux.text("IN.FDT");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("IN.FDT")) << tmux.screen();
    // Four rows down from the input file's name is the output file's; a change to the list's rows
    // changes this count.
    tmux.keys({"Down", "Down", "Down", "Down", "Enter"});
    tmux.text("OUT.FDT");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("OUT.FDT")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("TRAINING PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    tmux.keys({"M-t"});
    ASSERT_TRUE(tmux.wait_for_text("Create Training File")) << tmux.screen();
    tmux.keys({"c"});
    ASSERT_TRUE(tmux.wait_for_row(1, "Neural Net Financial Forecasting: Create Training and Test Files"))
        << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(9, "Number of test file points: 24")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_text("Press any key to start (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    // Wait for the closing prompt first: the files are read only after the run has ended and the
    // program has quit.
    ASSERT_TRUE(tmux.wait_for_row(7, "Press key to clear:")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(5, "Done.")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("Alt-Q")) << tmux.screen();
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("forecastnet exit 0")) << tmux.screen();

    const std::string trn = dir.read("E.TRN");
    const std::string tst = dir.read("E.TST");
    // Eight lines come before the data, then two lines per point, input and output. The test file
    // has the 20 training points plus the four look-ahead points.
    EXPECT_EQ(count_lines(trn), 8u + 2 * 20);
    EXPECT_EQ(count_lines(tst), 8u + 2 * 24);
    EXPECT_EQ(tst.substr(0, 9), "  1   1\r\n");
    // The last 18 bytes are two lines of 9. Input point 23 (100 + 23) is paired with output point
    // 24 (500 + 24), one step later.
    EXPECT_EQ(tst.substr(tst.size() - 18), " 123.00\r\n 524.00\r\n");  // look-ahead point 4
    // The training file must be an exact beginning of the test file, its first eight lines
    // included.
    EXPECT_EQ(trn, tst.substr(0, trn.size()));
}
