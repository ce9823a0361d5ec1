#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "graphics/headless.hpp"
#include "polenet/polenet.hpp"
#include "setupapp/setapp.hpp"

using namespace polenet_test;

namespace {

bool graphics_on() { return gfx::page_pixel(0, 0, 0) != -1; }

// Scripted keys answer the text screen's waits only. While the broom game
// is on, the pump is the user: Esc after game_looks looks for a key, then
// 'n' at the game-over prompt. While the training screen is up it presses
// a key at the training_looks-th look.
class RoadBackend : public RecordingBackend {
public:
    static constexpr int training_looks = 5;
    static constexpr int game_looks = 300;

    con::InputEvent poll(int timeout_ms) override
    {
        if (graphics_on())
            return {};
        return RecordingBackend::poll(timeout_ms);
    }

    int looks = 0;
    int game_keys = 0;  // 0 none yet, 1 Esc pushed, 2 'n' pushed
    bool training_stopped = false;
};

RoadBackend* road = nullptr;

bool training_screen_up()
{
    for (int r = 1; r <= con::screen_rows; ++r)
        if (con::row_text(r).find("Right (out of") != std::string::npos)
            return true;
    return false;
}

void pump()
{
    RoadBackend& b = *road;
    if (graphics_on()) {
        if (b.game_keys == 0 && ++b.looks >= RoadBackend::game_looks) {
            con::push_key(27, con::scan::esc);
            b.game_keys = 1;
        } else if (b.game_keys == 1) {
            con::push_key('n', 0);
            b.game_keys = 2;
        }
        return;
    }
    if (!b.training_stopped && training_screen_up() && ++b.looks >= RoadBackend::training_looks) {
        con::push_key(' ', con::scan::space);
        b.training_stopped = true;
        b.looks = 0;
    }
}

}  // namespace

TEST(PolenetMain, WritesTheBoundsTrainsAndBalancesThroughTheMenus)
{
    road = new RoadBackend;
    con::Session session{std::unique_ptr<con::Backend>(road)};
    ScratchDir dir;
    gfx::use_headless();
    quit_flag = 0;
    using namespace con::scan;
    RoadBackend& s = *road;
    s.keys(" \r");  // notice, About
    // SETUP PARAMETERS: both weights file names and the max-min file (rows 7 to 9).
    s.ext(f3);
    for (int i = 0; i < 6; ++i)
        s.ext(down);
    s.keys("\r").keys("P.WTS\r");
    s.ext(down).keys("\r").keys("P.WTS\r");
    s.ext(down).keys("\r").keys("P.TRN\r");
    s.keys("\x1b");
    // Create Training File: start, done.
    s.alt('t').keys("c").keys("  ");
    // Train Network: the warning, the reader's prompt, the summary.
    s.ext(ctrl_f9).keys("   ");
    // Run Network: the confirmation, the reader's prompt, the game's title.
    s.ext(ctrl_f4).keys("   ");
    s.alt('q');

    con::set_input_pump(&pump);
    int code = -1;
    try {
        code = polenet_main();
    } catch (const con::ScriptExhausted&) {
        s.dump();
    }
    con::set_input_pump(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(s.pending(), 0u);
    EXPECT_EQ(quit_flag, response_quit);

    EXPECT_EQ(text_lines(dir.read("P.TRN")).size(), 16u);
    const auto wts = text_lines(dir.read("P.WTS"));
    ASSERT_FALSE(wts.empty());
    EXPECT_EQ(wts[0], "  5   20    1  -5.0000   0.0500  1");
    EXPECT_TRUE(s.training_stopped);
    EXPECT_TRUE(s.shown_anywhere("Total number of iterations used: 4"));
    EXPECT_TRUE(s.shown_anywhere("/P.WTS.")) << "the run names the trained weights";
    EXPECT_TRUE(s.shown_anywhere("Welcome to \"Feedforward Network Broom Balancer\" !"));
    EXPECT_EQ(s.game_keys, 2) << "the game ran and was stopped";
    EXPECT_FALSE(graphics_on());
    road = nullptr;
}
