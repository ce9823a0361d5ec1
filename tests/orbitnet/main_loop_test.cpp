#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.hpp"
#include "orbitnet/orbitnet.hpp"

using namespace orbit_test;

namespace {

void dump(const QuietBackend& b)
{
    for (std::size_t i = b.waits.size() > 3 ? b.waits.size() - 3 : 0; i < b.waits.size(); ++i)
        for (int r = 1; r <= con::screen_rows; ++r)
            std::fprintf(stderr, "%zu %02d|%s\n", i, r, b.waits[i][r].c_str());
}

}  // namespace

TEST(OrbitnetMain, WritesTheOrbitTrainsOnItAndPlotsTheNetworksOrbit)
{
    Session s;
    ScratchDir dir;
    PumpGuard guard;
    PlotPump::reset(400);
    quit_flag = 0;
    using namespace con::scan;
    // Notice and About.
    s->keys(" \r");
    // SETUP PARAMETERS: a loose error threshold, the weights and training
    // file names (rows 8 to 10 with the hidden file items gone).
    s->ext(f3).keys("\r").keys("0.2\r");
    for (int i = 0; i < 7; ++i)
        s->ext(down);
    s->keys("\r").keys("O.WTS\r");
    s->ext(down).keys("\r").keys("O.WTS\r");
    s->ext(down).keys("\r").keys("O.TRN\r");
    s->keys("\x1b");
    // The dynamical-system list: 20 items.
    s->alt('t').keys("s");
    for (int i = 0; i < 3; ++i)
        s->ext(down);
    s->keys("\r").keys("20\r").keys("\x1b");
    // Create Training File, Train Network, Run Network (stopped by the pump).
    s->alt('t').keys("c").keys("  ");
    s->ext(ctrl_f9).keys("    ");
    s->ext(ctrl_f4).keys("  \r").keys("a");
    s->alt('q');

    try {
        EXPECT_EQ(orbitnet_main(), 0);
    } catch (const con::ScriptExhausted&) {
        dump(*s.operator->());
        FAIL() << "the program waited for more keys";
    }
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(text_lines(dir.read("O.TRN")).size(), 12u + 4 * 20);
    EXPECT_EQ(dir.read("O.WTS").substr(0, 13), "  2   12    2");
    EXPECT_EQ(PlotPump::pictures, 1);
    ASSERT_FALSE(PlotPump::page.empty());
    int drawn = 0;
    for (int y = 11; y < 457; ++y)
        for (int x = 113; x < 559; ++x)
            drawn += PlotPump::pixel(x, y) == 14;
    EXPECT_GT(drawn, 0) << "the network's orbit";
}
