/*
 * Walks a probe of the shared setup screens from the notice through About, the menus and one
 * numeric edit to Alt-Q. Screens that are closed are waited for until their text is gone, so the
 * next key reaches the menu and not the old window.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_driver.hpp"

TEST(SetupAppInTmux, NoticeAboutMenusSetupListNumericEditAndQuit)
{
    // The shell prints the exit status after the probe ends, and the sleep keeps the pane open so
    // that it can still be read.
    e2e::Tmux tmux("'" LMW_SETUP_APP_PROBE "'; echo \"probe exit $?\"; exec sleep 600");
    ASSERT_TRUE(tmux.started()) << "tmux could not start the probe";
    ASSERT_TRUE(tmux.wait_for_text("Press key to continue:")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("without")) << tmux.screen();
    tmux.keys({"x"});

    ASSERT_TRUE(tmux.wait_for_text(" ABOUT ")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("Test System")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("Learning Machines")) << tmux.screen();
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find(" ABOUT ") == std::string::npos; })) << tmux.screen();

    // F10, then Right to File and open it.
    tmux.keys({"F10"});
    tmux.keys({"Right"});
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Save Weights as...")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("Alt-Q")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("Save Weights as...") == std::string::npos; }))
        << tmux.screen();

    tmux.keys({"F3"});
    ASSERT_TRUE(tmux.wait_for_text(" SETUP PARAMETERS ")) << tmux.screen();
    // The start value 0 lies below the prompt's minimum of 1.
    ASSERT_TRUE(tmux.wait_for_text("No. of Inputs:     0")) << tmux.screen();
    tmux.keys({"Down"});
    tmux.keys({"Down"});
    tmux.keys({"Down"});
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter No. of Inputs:")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for_text("(Min:  1, Max:  1000)")) << tmux.screen();
    tmux.text("12");
    tmux.keys({"Enter"});
    // The number is right-aligned in a fixed width, so 12 has one space fewer before it than 0
    // had.
    ASSERT_TRUE(tmux.wait_for_text("No. of Inputs:    12")) << tmux.screen();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_until([&] { return tmux.screen().find("SETUP PARAMETERS") == std::string::npos; }))
        << tmux.screen();

    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("probe exit")) << tmux.screen();
    // Checked apart from the wait, so a wrong status fails at once and shows its number.
    EXPECT_NE(tmux.screen().find("probe exit 0"), std::string::npos) << tmux.screen();
}
