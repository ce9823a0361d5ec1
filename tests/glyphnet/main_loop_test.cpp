#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "glyphnet/glyphnet.hpp"

using namespace glyph_test;

namespace {

// The bar heights of outputs 1 and 2 on a recorded screen.
int bar(const RecordingBackend::Screen& s, int output)
{
    const std::size_t col = 39 + 3 * (output - 1);
    int n = 0;
    for (int r = 10; r <= 14; ++r)
        n += s[r].size() > col && static_cast<uint8_t>(s[r][col]) == 219;
    return n;
}

}  // namespace

TEST(GlyphnetMain, MakesPatternsTrainsAndRecognisesThemThroughTheMenus)
{
    Session s;
    ScratchDir dir;
    using namespace con::scan;
    // Notice and About.
    s->keys(" \r");
    // DATA PARAMETERS: both pattern file names, 2 patterns.
    s->alt('d').keys("s");
    s->keys("\r").keys("G.DAT\r");
    s->ext(down).keys("\r").keys("G.DAT\r");
    s->ext(down).keys("\r").keys("2\r");
    s->keys("\x1b");
    // SETUP PARAMETERS: both weights file names (rows 8 and 9).
    s->ext(f3);
    for (int i = 0; i < 7; ++i)
        s->ext(down);
    s->keys("\r").keys("G.WTS\r");
    s->ext(down).keys("\r").keys("G.WTS\r");
    s->keys("\x1b");
    // New Data: pattern 1 all off, pattern 2 with its first row on.
    s->alt('d').keys("n");
    s->keys(" q").keys(std::string(10, '\r')).keys("qn ");
    // Create Training File, asking for its name.
    s->alt('t').keys("c").keys("G.TRN\r");
    s->keys("  ");
    // Train Network until every item is right.
    s->ext(ctrl_f9).keys("    ");
    // Run Network on both patterns.
    s->ext(ctrl_f4).keys("  ");
    s->keys("1\r").keys("r").keys("n2\r").keys("r").keys("x");
    s->alt('q');

    try {
        EXPECT_EQ(glyphnet_main(), 0);
    } catch (const con::ScriptExhausted&) {
        s->dump();
        FAIL() << "the program waited for more keys";
    }
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(dir.read("G.DAT").size(), 3u * 240u);
    const auto lines = text_lines(dir.read("G.TRN"));
    EXPECT_EQ(lines.size(), 1u + 1 + 100 + 5 + 1 + 100 + 5 + 1 + 2 * 105);
    EXPECT_FALSE(dir.read("G.WTS").empty());

    int seen = 0;
    for (const auto& screen : s->waits) {
        if (screen[8].find("Net Output:") == std::string::npos)
            continue;
        // The pattern's own output stands high, the other low.
        for (int k = 1; k <= 2; ++k) {
            if (screen[1] != "Input Pattern: Pattern " + std::to_string(k) + " of 2")
                continue;
            EXPECT_GE(bar(screen, k), 4) << "pattern " << k;
            EXPECT_LE(bar(screen, 3 - k), 1) << "pattern " << k;
            seen |= k;
        }
    }
    EXPECT_EQ(seen, 3) << "both patterns were run";
}
