#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_driver.hpp"

namespace {

// The probe runs under a shell that notes the tty modes before and after
// it, so the test sees whether the terminal was given back.
std::string probe_command()
{
    return "before=$(stty -g); '" LMW_CONSOLE_PROBE "'; rc=$?; "
           "if [ \"$(stty -g)\" = \"$before\" ]; then echo 'tty restored'; else echo 'tty changed'; fi; "
           "echo \"probe exit $rc\"; exec sleep 600";
}

}  // namespace

TEST(ConsoleInTmux, DecodesKeysShowsColoursAndRestoresTheTerminal)
{
    e2e::Tmux tmux(probe_command());
    ASSERT_TRUE(tmux.started()) << "tmux could not start the probe";
    ASSERT_TRUE(tmux.wait_for_row(1, "probe ready")) << tmux.screen();

    // Banner at column 11, row 6: yellow on blue, box characters from the
    // PC character set.
    ASSERT_TRUE(tmux.wait_for_row(6, "          \u2554\u2550 Probe \u2550\u2557")) << tmux.screen();
    auto cells = e2e::parse_styled(tmux.styled_screen());
    ASSERT_GT(cells.size(), 5u);
    ASSERT_GT(cells[5].size(), 20u);
    for (int x : {10, 13, 20}) {
        EXPECT_EQ(cells[5][x].fg, 11) << "column " << x + 1;  // bright yellow
        EXPECT_EQ(cells[5][x].bg, 4) << "column " << x + 1;   // blue
    }
    EXPECT_EQ(cells[5][9].fg, 7);  // plain text stays light grey on black
    EXPECT_EQ(cells[5][9].bg, 0);
    EXPECT_EQ(tmux.format("#{alternate_on} #{mouse_sgr_flag}"), "1 1");

    struct Case {
        std::vector<std::string> send;  // tmux key names; empty: raw bytes
        std::string raw;
        std::string report;
    };
    const Case cases[] = {
        {{"Left"}, "", "key 0 75"},
        {{"C-F9"}, "", "key 0 102"},
        {{"M-q"}, "", "key 0 16"},
        {{"F3"}, "", "key 0 61"},
        {{"Escape"}, "", "key 27 1"},
        {{"Home"}, "", "key 0 71"},
        {{"C-PageDown"}, "", "key 0 118"},
        {{"BTab"}, "", "key 0 15"},
        {{}, "\x1b[<0;12;7M", "mouse press 1 11 6"},
        {{"Enter"}, "", "key 13 28"},
    };
    int row = 8;
    for (const Case& c : cases) {
        if (c.send.empty())
            tmux.bytes(c.raw);
        else if (c.send.size() == 1)
            tmux.keys({c.send[0]});
        ASSERT_TRUE(tmux.wait_for_row(row, c.report)) << "expected \"" << c.report << "\" on row " << row << "\n"
                                                       << tmux.screen();
        ++row;
    }

    ASSERT_TRUE(tmux.wait_for_row(23, "line?")) << tmux.screen();
    tmux.text("hellp");
    tmux.keys({"BSpace"});
    tmux.text("o world");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for_row(24, "line [hello world]")) << tmux.screen();

    ASSERT_TRUE(tmux.wait_for_row(25, "press a key")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("probe exit")) << tmux.screen();
    std::string after = tmux.screen();
    EXPECT_NE(after.find("probe exit 0"), std::string::npos) << after;
    EXPECT_NE(after.find("tty restored"), std::string::npos) << after;
    EXPECT_EQ(after.find("Probe"), std::string::npos) << "the probe's screen is still shown:\n" << after;
    EXPECT_EQ(tmux.format("#{alternate_on} #{mouse_any_flag}"), "0 0");
}
