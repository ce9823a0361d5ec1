/*
 * Draws single pixels in headless graphics, saves a page as a PNG file and reads it back to
 * compare size and colours. The fixture starts graphics before each test and closes them
 * afterwards, and the tests switch modes in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx_fixture.hpp"
#include "support/png_reader.hpp"
#include "support/scratch_dir.hpp"

namespace {

using gfx_test::Graphics;

using test_support::Image;
using test_support::read_png;

class PngFile : public Graphics {
protected:
    // Must stay declared before path, whose initializer uses it.
    test_support::ScratchDir dir;
    std::string path = dir.file("page.png");
};

TEST_F(PngFile, PageIsWrittenInTheColoursItShows)
{
    struct Case {
        int mode;
        int width, height;
        int color;           // drawn at 3, 4
        uint32_t expected;   // what it shows as
    };
    const Case cases[] = {
        {gfx::vga_med, 640, 350, 14, 0xffff55},
        {gfx::vga_hi, 640, 480, 4, 0xaa0000},
        {gfx::vga_lo, 640, 200, 9, 0xffffff},
    };
    for (const Case& c : cases) {
        gfx::set_mode(c.mode);
        gfx::set_bk_color(1);
        gfx::put_pixel(3, 4, c.color);
        // The far corner shows that the whole page is written, down to the last row of each mode.
        gfx::put_pixel(639, gfx::max_y(), 15);
        ASSERT_TRUE(gfx::save_page_png(0, path));
        Image img = read_png(path);
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        EXPECT_EQ(img.at(0, 0), 0x0000aaU) << "colour 0 shows the background";
        EXPECT_EQ(img.at(3, 4), c.expected);
        EXPECT_EQ(img.at(639, c.height - 1), 0xffffffU);
    }
}

TEST_F(PngFile, OnlyExistingPagesAndWritablePaths)
{
    gfx::set_mode(gfx::vga_med);
    // Only the active page changes, so finding the pixel in the file shows that the page number
    // chose what was saved.
    gfx::set_active_page(1);
    gfx::put_pixel(0, 0, 2);
    ASSERT_TRUE(gfx::save_page_png(1, path));
    EXPECT_EQ(read_png(path).at(0, 0), 0x00aa00U);
    // This mode has pages 0 and 1, so 2 is the first number to be refused.
    EXPECT_FALSE(gfx::save_page_png(2, path));
    EXPECT_FALSE(gfx::save_page_png(0, "/nonexistent-dir/x.png"));
    gfx::close();
    // Page 0 and the path both worked before, so only the closed graphics can cause this failure.
    EXPECT_FALSE(gfx::save_page_png(0, path));
}

}  // namespace
