#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

// The real program in a terminal, its graphics on SDL's offscreen driver:
// notice, About, a number edited in the setup list, the keyboard broom game
// stopped with Esc, Quit.
TEST(PolenetInTmux, EditsTheSetupPlaysTheGameAndQuits)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_POLENET, "polenet", dir.path().string(), e2e::Graphics::offscreen);
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Broom Balancing"));
    const std::string menu = tmux.lines().at(0);
    for (const char* title : {"File", "Run", "Setup", "Train", "Data", "Special"})
        EXPECT_NE(menu.find(title), std::string::npos) << title << " in " << menu;

    // F3: polenet's shape; "No. of Hidden Nodes" (the fourth row) to 12.
    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.wait_for_text("SETUP PARAMETERS")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("No. of Inputs:     5")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("No. of Hidden Nodes:    20")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("Shuffle Input Order?"), std::string::npos) << tmux.screen();
    tmux.keys({"Down", "Down", "Down", "Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.text("12");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("No. of Hidden Nodes:    12")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("SETUP PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    // Special > Special Item: the keyboard game for a moment.
    tmux.keys({"M-p"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.keys({"s"});
    ASSERT_TRUE(tmux.wait_for_text("Press key to start (esc to cancel,")) << tmux.screen();
    tmux.keys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    tmux.keys({"Escape"});
    // Apart, or the terminal reads the pair as Alt-N.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tmux.keys({"n"});

    ASSERT_TRUE(tmux.wait_until([&] { return tmux.lines().at(0).find("Special") != std::string::npos; },
                                std::chrono::seconds(20)))
        << tmux.screen();
    EXPECT_EQ(tmux.screen().find("ABOUT"), std::string::npos) << "About is for the first start only";
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("polenet exit")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("polenet exit 0"), std::string::npos) << tmux.screen();
}
