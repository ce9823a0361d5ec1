#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

// The real program in a terminal, its graphics on SDL's offscreen driver:
// notice, About, an edit in the network setup list, a plot of the Henon
// map stopped by a key, Quit.
TEST(OrbitnetInTmux, EditsTheSetupPlotsTheMapAndQuits)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_ORBITNET, "orbitnet", dir.path().string(), e2e::Graphics::offscreen);
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Dynamical System"));
    const std::string menu = tmux.lines().at(0);
    EXPECT_NE(menu.find("Special"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Data"), std::string::npos) << menu;

    // The network setup list with orbitnet's start values; a new threshold.
    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.wait_for_text("SETUP PARAMETERS")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("No. of Hidden Nodes:    12")) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("Test File Name"), std::string::npos) << tmux.screen();
    tmux.keys({"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.text("0.01");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Error Threshold: 0.010000")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("SETUP PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    // Special Item: the Henon map, plotted until a key.
    tmux.keys({"M-p"});
    ASSERT_TRUE(tmux.wait_for_text("Special Item")) << tmux.screen();
    tmux.keys({"s"});
    ASSERT_TRUE(tmux.wait_for_row(3, "Dynamical System Plotting Program")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_row(5, "Henon System has been selected.")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for_row(10, "Press any key to continue (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("Press key to start graphics (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    tmux.keys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.keys({"x"});

    ASSERT_TRUE(tmux.wait_until([&] { return tmux.lines().at(0).find("Special") != std::string::npos; }))
        << tmux.screen();
    EXPECT_EQ(tmux.screen().find("ABOUT"), std::string::npos) << "About is for the first start only";
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("orbitnet exit")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("orbitnet exit 0"), std::string::npos) << tmux.screen();
}
