/*
 * Plays one complete session of latticemap without a real keyboard or screen: all keys are queued
 * in a KeyFeeder, latticemap_main runs until Alt-Q, and the results are read afterwards. What
 * exists only while the lattice is drawn is collected by an action tied to a key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "latticemap/feeder.hpp"
#include "latticemap/latticemap.hpp"
#include "latticemap/slfgraph.hpp"
#include "setup_records/file_slots.hpp"
#include "setupapp/setapp.hpp"
#include "util/grset.hpp"
#include "support/scratch_dir.hpp"

using latticemap_test::KeyFeeder;

// The whole road: notice, About, the setup list with a smaller lattice,
// Ctrl-F4, the lattice for 60 iterations, a key, the end prompt, the menu
// again, Alt-Q.
TEST(LatticemapMain, RunsTheLatticeFromTheMenuAndQuits)
{
    gfx::use_headless();
    // These are globals that the program itself changes, so they are set back to a first start
    // before it runs.
    graphdriver = 0;
    graphmode = 0;
    gr_page = 0;
    quit_flag = 0;
    std::memset(framework_file_names, 0, sizeof framework_file_names);
    test_support::ScratchDir dir;
    con::HeadlessSession session;
    KeyFeeder feed;

    int net_pixels = 0;
    int16_t redraws = 0;
    feed.keys(" \r");
    // Lattice Rows (sixth row with the uniform source) to 4.
    feed.ext(con::scan::f3);
    for (int i = 0; i < 5; ++i)
        feed.ext(con::scan::down);
    feed.keys("\r4\r\x1b");
    feed.ext(con::scan::ctrl_f4).keys("  ");
    // The x comes after 60 polls, one for each iteration, and stops the lattice. The action runs
    // just before the next key, while the finished picture is still there; after the program ends
    // max_x() is 0 and there are no pixels left to count.
    feed.later('x', 60).later(' ', 0, [&] {
        redraws = gr_page;
        for (int y = 0; y <= gfx::max_y(); ++y)
            for (int x = 0; x <= gfx::max_x(); ++x)
                net_pixels += gfx::page_pixel(gfx::visual_page(), x, y) == 10;
    });
    feed.alt('Q');

    EXPECT_EQ(latticemap_main(), 0);
    EXPECT_EQ(feed.pending(), 0u);
    EXPECT_EQ(+slf_rec.lattice_rows, 4);
    // One redraw at iteration 1 and one at each multiple of 5 up to 60: 1 + 12 = 13.
    EXPECT_EQ(redraws, 13);  // 1, 5, ..., 60
    EXPECT_GT(net_pixels, 50);
    EXPECT_EQ(gfx::max_x(), 0);

    const std::string& notice = feed.screen_before(0);
    EXPECT_TRUE(notice.find("Press key to continue") != std::string::npos) << notice;
    EXPECT_TRUE(feed.screen_before(1).find("ABOUT") != std::string::npos) << feed.screen_before(1);
    // Screens are numbered by key: 0 and 1 answer the notice and About, 2 is F3 and 3 to 7 are the
    // Downs, so 8 shows the list before Enter opens Lattice Rows.
    const std::string& list = feed.screen_before(8);
    EXPECT_TRUE(list.find("Lattice Rows:") != std::string::npos) << list;
    const std::string& start = feed.screen_before(13);
    EXPECT_TRUE(start.find("Press key to start (esc to cancel):") != std::string::npos) << start;
    const std::string& graphics = feed.screen_before(14);
    EXPECT_TRUE(graphics.find("Press key to start graphics (esc to cancel):") != std::string::npos) << graphics;
    const std::string& menu = feed.screen_before(17);
    EXPECT_TRUE(menu.find("Setup") != std::string::npos) << menu;
    EXPECT_FALSE(menu.find("ABOUT") != std::string::npos) << menu;
}
