// Headless graphics in the cart-and-broom screen's mode, with its layout worked out, for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "broom/brmgrph.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"

namespace broom_test {

// Headless graphics switched to the simulation's mode for a VGA adapter,
// with the layout computed.
class BroomScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::use_headless();
        int driver = gfx::detect;
        int mode = 0;
        gfx::start(driver, mode);
        ASSERT_EQ(gfx::result(), gfx::ok);
        int16_t m = static_cast<int16_t>(mode);
        set_video_mode_and_colors(static_cast<int16_t>(driver), &m);
        ASSERT_EQ(m, gfx::vga_med);
        set_pixel_positions();
    }
    void TearDown() override { gfx::close(); }
};

}  // namespace broom_test
