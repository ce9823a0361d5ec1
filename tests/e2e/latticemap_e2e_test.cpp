#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

// The real program in a terminal, its graphics on SDL's offscreen driver:
// notice, About, the setup list with a value changed, the lattice run for a
// while and stopped with a key, the menu again, Alt-Q.
TEST(LatticemapInTmux, RunsTheLatticeUntilAKeyAndQuits)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_LATTICEMAP, "latticemap", dir.path().string(), e2e::Graphics::offscreen);
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Self Organizing Graphic Network"));
    const std::string menu = tmux.lines().at(0);
    EXPECT_NE(menu.find("Setup"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Special"), std::string::npos) << menu;

    // Graph Frequency (fourth row) to 2.
    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.wait_for_text("SETUP PARAMETERS")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("Dynam System: Uniform Distribution"), std::string::npos) << tmux.screen();
    tmux.keys({"Down", "Down", "Down", "Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.text("2");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Graph Frequency:   2")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("SETUP PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    tmux.keys({"C-F4"});
    ASSERT_TRUE(tmux.wait_for_row(5, "Press key to start (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("Press key to start graphics (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    // The lattice learns in the offscreen window for a while.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    tmux.keys({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tmux.keys({"x"});

    ASSERT_TRUE(tmux.wait_until([&] { return tmux.lines().at(0).find("Setup") != std::string::npos; },
                                std::chrono::seconds(10)))
        << tmux.screen();
    EXPECT_EQ(tmux.screen().find("ABOUT"), std::string::npos) << "About is for the first start only";
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("latticemap exit")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("latticemap exit 0"), std::string::npos) << tmux.screen();
}
