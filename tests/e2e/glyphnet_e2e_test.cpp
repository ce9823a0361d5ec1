#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

// The real program in a terminal: notice, About, DATA PARAMETERS with two
// patterns of two rows, New Data drawing them, Quit; then the file.
TEST(GlyphnetInTmux, MakesASmallPatternFileAndQuits)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_GLYPHNET, "glyphnet", dir.path().string());
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Pattern Recognition"));
    const std::string menu = tmux.lines().at(0);
    EXPECT_NE(menu.find("Data"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Special"), std::string::npos) << menu;

    // DATA PARAMETERS: 2 patterns (row 3), 2 rows (row 4).
    tmux.keys({"M-d"});
    ASSERT_TRUE(tmux.wait_for_text("Setup Data...")) << tmux.screen();
    tmux.keys({"s"});
    ASSERT_TRUE(tmux.wait_for_text("DATA PARAMETERS")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_text("No. of Pattern Rows: 10")) << tmux.screen();
    tmux.keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter No. of Patterns")) << tmux.screen();
    tmux.text("2");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("No. of Patterns:  2")) << tmux.screen();
    tmux.keys({"Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter No. of Pattern Rows")) << tmux.screen();
    tmux.text("2");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("No. of Pattern Rows:  2")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("DATA PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    // New Data asks for the file name, then draws the two patterns.
    tmux.keys({"M-d"});
    ASSERT_TRUE(tmux.wait_for_text("New Data")) << tmux.screen();
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.wait_for_text("NEW DATA FILE")) << tmux.screen();
    tmux.text("SMALL.DAT");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_row(5, "Create New Pattern Data File")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(9, "Number of Pattern Rows: 2")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(11, "Number of Patterns: 2")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_row(14, "Press any key to continue (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_row(1, "Input Pattern: Pattern 1 of 2")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(8, " 1  \u2591\u2591\u2591\u2591")) << tmux.screen();
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for_row(8, " 1  \u2593\u2593\u2591\u2591")) << tmux.screen();
    tmux.keys({"q"});
    ASSERT_TRUE(tmux.wait_for_row(1, "Input Pattern: Pattern 2 of 2")) << tmux.screen();
    tmux.keys({"q"});
    ASSERT_TRUE(tmux.wait_for_row(5, "Do want to make any changes before saving? Y/N:")) << tmux.screen();
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.wait_for_text("SMALL.DAT.")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(8, "Patterns saved to file /")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("Data")) << tmux.screen();
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("glyphnet exit 0")) << tmux.screen();

    const std::string bytes = dir.read("SMALL.DAT");
    ASSERT_EQ(bytes.size(), 3u * 240u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x0a\x00", 4));
    EXPECT_EQ(bytes.substr(240, 4), std::string("\x01\x00\xff\xff", 4));  // pattern 1: first cell on
    EXPECT_EQ(bytes.substr(480, 4), std::string("\xff\xff\xff\xff", 4));
    EXPECT_EQ(bytes.substr(480 + 40, 2), std::string("\x00\x00", 2));     // spare cells stay 0
}

// Keys typed while the terminal is too small for the screen do nothing: not
// the Data menu's Setup Data, not Quit. Once it is large enough again the
// screen is back and keys work.
TEST(GlyphnetInTmux, IgnoresKeysWhileTheTerminalIsTooSmall)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_GLYPHNET, "glyphnet", dir.path().string());
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Pattern Recognition"));

    tmux.resize(60, 20);
    ASSERT_TRUE(tmux.wait_for_text("Please make the terminal at least 80 x 25.")) << tmux.screen();
    tmux.keys({"M-d", "s"});
    tmux.keys({"M-q"});
    // tmux passes keys on in its own time: they must arrive while small.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.lines().at(0).find("Data") != std::string::npos; }))
        << tmux.screen();

    tmux.keys({"M-d"});
    ASSERT_TRUE(tmux.wait_for_text("Setup Data...")) << tmux.screen();
    const std::string screen = tmux.screen();
    EXPECT_EQ(screen.find("DATA PARAMETERS"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("glyphnet exit"), std::string::npos) << screen;
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("Setup Data...") == std::string::npos; }))
        << tmux.screen();
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("glyphnet exit 0")) << tmux.screen();
}
