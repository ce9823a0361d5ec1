// Headless graphics in a VGA mode for each test, and the pixels a page has lit.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"

namespace gfx_test {

using Pixels = std::set<std::pair<int, int>>;

// Headless graphics in a given VGA mode for each test.
class Graphics : public ::testing::Test {
protected:
    void start(int mode)
    {
        gfx::use_headless();
        int driver = gfx::vga;
        int m = mode;
        gfx::start(driver, m);
        ASSERT_EQ(gfx::result(), gfx::ok);
    }
    void SetUp() override { start(gfx::vga_hi); }
    void TearDown() override { gfx::close(); }

    // Screen positions of every pixel of a page that is not colour 0.
    static Pixels lit(int page)
    {
        Pixels out;
        for (int y = 0; y <= gfx::max_y(); ++y)
            for (int x = 0; x <= gfx::max_x(); ++x)
                if (gfx::page_pixel(page, x, y) > 0)
                    out.insert({x, y});
        return out;
    }
    static Pixels lit() { return lit(gfx::active_page()); }
};

}  // namespace gfx_test
