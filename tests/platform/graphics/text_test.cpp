#include <gtest/gtest.h>

#include <string>

#include "gfx_fixture.hpp"
#include "graphics/font.hpp"

namespace {

using gfx_test::Graphics;
using gfx_test::Pixels;

// Horizontal text from the font table, its box's top left at bx, by.
Pixels font_text(int bx, int by, const std::string& text)
{
    Pixels p;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const gfx::Glyph& g = gfx::glyph(static_cast<uint8_t>(text[i]));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (g[r] & (0x80 >> c))
                    p.insert({bx + 8 * static_cast<int>(i) + c, by + r});
    }
    return p;
}

TEST(Font, CodePage437CodesFindTheirGlyphsThroughUnicode)
{
    const gfx::Glyph blank{};
    EXPECT_EQ(gfx::glyph(0), blank);
    EXPECT_EQ(gfx::glyph(' '), blank);
    EXPECT_NE(gfx::glyph('A'), blank);
    EXPECT_EQ(gfx::glyph(219), gfx::Glyph({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));  // full block
    EXPECT_EQ(gfx::glyph(196), gfx::Glyph({0, 0, 0, 0, 0xff, 0, 0, 0}));  // box drawing horizontal
    EXPECT_EQ(gfx::glyph(179), gfx::Glyph({0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}));
    EXPECT_NE(gfx::glyph(176), gfx::glyph(177));  // light and medium shade
}

TEST_F(Graphics, TextIsPlacedByItsJustification)
{
    struct Case {
        gfx::HJustify h;
        gfx::VJustify v;
        int bx, by;  // expected top left of the box for "AB" at 100, 100
    };
    using H = gfx::HJustify;
    using V = gfx::VJustify;
    const Case cases[] = {
        {H::left, V::top, 100, 100},
        {H::centre, V::top, 92, 100},
        {H::right, V::top, 85, 100},
        {H::left, V::bottom, 100, 93},
        {H::left, V::centre, 100, 96},
        {H::centre, V::centre, 92, 96},
    };
    for (const Case& c : cases) {
        gfx::clear_device();
        gfx::set_text_justify(c.h, c.v);
        gfx::out_text_xy(100, 100, "AB");
        EXPECT_EQ(lit(), font_text(c.bx, c.by, "AB")) << int(c.h) << " " << int(c.v);
    }
}

TEST_F(Graphics, VerticalTextIsTurnedAnticlockwise)
{
    struct Case {
        gfx::HJustify h;
        gfx::VJustify v;
        int bx, by;  // expected top left of the 8 x 16 box for "AB" at 100, 100
    };
    using H = gfx::HJustify;
    using V = gfx::VJustify;
    const Case cases[] = {
        {H::left, V::top, 92, 100},
        {H::centre, V::top, 96, 100},
        {H::right, V::top, 100, 100},
        {H::left, V::bottom, 92, 85},
        {H::left, V::centre, 92, 92},
    };
    // Turning anticlockwise takes the horizontal text's (x, y) to (y, 15 - x)
    // in the box: the first character at the bottom, glyph tops to the left.
    const Pixels flat = font_text(0, 0, "AB");
    gfx::set_text_style(gfx::Direction::vertical);
    for (const Case& c : cases) {
        Pixels expected;
        for (auto [x, y] : flat)
            expected.insert({c.bx + y, c.by + 15 - x});
        gfx::clear_device();
        gfx::set_text_justify(c.h, c.v);
        gfx::out_text_xy(100, 100, "AB");
        EXPECT_EQ(lit(), expected) << int(c.h) << " " << int(c.v);
    }
}

TEST_F(Graphics, VerticalCellsSteppedOneCharacterApartTile)
{
    // 20 cells of two full blocks, each started one character right of the
    // last, fill a band 160 pixels wide from one character left of the first
    // start, 16 pixels down from the starting row.
    gfx::set_mode(gfx::vga_med);
    gfx::set_text_style(gfx::Direction::vertical);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    for (int k = 1; k <= 20; ++k)
        gfx::out_text_xy(309 + 8 * k, 284, "\xdb\xdb");
    Pixels band;
    for (int x = 309; x < 309 + 160; ++x)
        for (int y = 284; y < 300; ++y)
            band.insert({x, y});
    EXPECT_EQ(lit(), band);
}

TEST_F(Graphics, TextAtThePositionAdvancesOnlyWhenLeftJustifiedAcross)
{
    gfx::move_to(10, 20);
    gfx::out_text("ab");
    EXPECT_EQ(gfx::get_x(), 26);
    gfx::out_text("c");
    EXPECT_EQ(lit(), font_text(10, 20, "abc"));

    gfx::set_text_justify(gfx::HJustify::centre, gfx::VJustify::top);
    gfx::out_text("x");
    EXPECT_EQ(gfx::get_x(), 34);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    gfx::set_text_style(gfx::Direction::vertical);
    gfx::out_text("x");
    EXPECT_EQ(gfx::get_x(), 34);
    EXPECT_EQ(gfx::get_y(), 20);
}

TEST_F(Graphics, TextUsesTheColourTheViewportAndItsClip)
{
    EXPECT_EQ(gfx::text_width("ITERS: 12345"), 96);
    EXPECT_EQ(gfx::text_height("ITERS"), 8);
    EXPECT_EQ(gfx::text_width(""), 0);

    gfx::set_color(14);
    gfx::set_viewport(200, 100, 211, 120, true);
    gfx::out_text_xy(0, 0, "AB");
    Pixels expected;
    for (auto [x, y] : font_text(200, 100, "AB"))
        if (x <= 211)
            expected.insert({x, y});
    EXPECT_EQ(lit(), expected);
    for (auto [x, y] : expected)
        EXPECT_EQ(gfx::page_pixel(0, x, y), 14);
}

}  // namespace
