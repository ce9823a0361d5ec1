/*
 * Runs create_training_file on a scripted console in a scratch directory and checks the screens
 * and the file it leaves. The fixture gives each test default records and the output name O.TRN. A
 * test queues its keys first, makes the call, then reads the recorded screens and the file. The
 * expected numbers come from a second walk of the orbit through dyn_f, so both sides must agree in
 * float steps and in rounding to text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "orbitnet/dyncreat.hpp"
#include "orbitnet/dynamsys.hpp"

using namespace orbit_test;

namespace {

// Width 10 with seven decimals leaves a column for the sign: 1 gives " 1.0000000" and -0.5 gives
// "-0.5000000". Comparing text checks the padding too.
std::string value_line(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%10.7f", static_cast<double>(v));
    return text;
}

class TrainingFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialize_ff_setup(&setup);
        initialize_dyn_setup(&g_dyn_setup);
        set_name(setup.training_file_name, "O.TRN");
    }
    Session s;
    ScratchDir dir;
    ff_setup_rec setup{};
};

}  // namespace

TEST_F(TrainingFile, HoldsTheOrbitItemsAndTheirWidenedBounds)
{
    s->keys("  ");
    create_training_file(setup, g_dyn_setup);
    ASSERT_TRUE(s->shown(7, "Henon System has been selected."));
    EXPECT_TRUE(s->shown(12, "No. of Training Items: 400"));
    EXPECT_TRUE(s->shown(14, "Output Training File Name: O.TRN"));
    EXPECT_TRUE(s->shown(16, "Hit key to start (esc to cancel):"));
    EXPECT_TRUE(s->shown(6, "Writing training file..."));
    EXPECT_TRUE(s->shown(9, "Done.  Press key to clear."));

    const std::string bytes = dir.read("O.TRN");
    const std::vector<std::string> lines = text_lines(bytes);
    // 12 header lines and 400 items of 4 numbers make 1612. The check is an ASSERT because the
    // indexing below relies on it.
    ASSERT_EQ(lines.size(), 1612u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(lines[0], "  2   2");
    EXPECT_EQ(lines[1], "minimum");
    EXPECT_EQ(lines[6], "maximum");
    EXPECT_EQ(lines[11], "training data");
    const std::vector<std::string> first = {" 0.0000000", " 0.0000000", " 1.0000000", " 0.0000000",
                                            " 0.0000000", " 1.0000000", " 1.0000000", " 0.0000000"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lines[12 + i], first[i]);
    // Item 2 starts where item 1 ended.
    EXPECT_EQ(lines[16], " 1.0000000");
    EXPECT_EQ(lines[17], " 0.0000000");

    // The box of z0 .. z400, widened by 15% of its span on each side.
    float x = 0, y = 0, x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    std::vector<std::string> items;
    for (int i = 0; i < 400; ++i) {
        float xn, yn;
        dyn_f(x, y, &xn, &yn);
        for (float v : {x, y, xn, yn})
            items.push_back(value_line(v));
        // The bounds start at 0 because z0 is (0, 0), so folding in just the new point of each
        // step covers all 401 points.
        x_min = std::min(x_min, xn);
        x_max = std::max(x_max, xn);
        y_min = std::min(y_min, yn);
        y_max = std::max(y_max, yn);
        x = xn;
        y = yn;
    }
    // The factor is a double and the product is narrowed to float afterwards; another order of
    // rounding could change the last printed digit.
    const float dx = static_cast<float>((x_max - x_min) * 0.15);
    const float dy = static_cast<float>((y_max - y_min) * 0.15);
    EXPECT_LT(x_min - dx, -1.28f);
    EXPECT_GT(x_max + dx, 1.27f + 0.3f);
    const std::vector<std::string> bounds = {value_line(x_min - dx), value_line(y_min - dy)};
    const std::vector<std::string> tops = {value_line(x_max + dx), value_line(y_max + dy)};
    EXPECT_EQ(lines[2], bounds[0]);
    EXPECT_EQ(lines[3], bounds[1]);
    EXPECT_EQ(lines[4], bounds[0]);
    EXPECT_EQ(lines[5], bounds[1]);
    EXPECT_EQ(lines[7], tops[0]);
    EXPECT_EQ(lines[8], tops[1]);
    EXPECT_EQ(lines[9], tops[0]);
    EXPECT_EQ(lines[10], tops[1]);
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(lines[12 + i], items[i]) << "line " << 13 + i;
}

TEST_F(TrainingFile, AFullDeviceIsReportedAndNotDone)
{
    // On Linux this device opens normally and fails writes with "no space left", so the error
    // appears only once data is written out.
    set_name(setup.training_file_name, "/dev/full");
    s->keys("  ");
    create_training_file(setup, g_dyn_setup);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(9, "Problem writing output file /dev/full."));
    EXPECT_FALSE(s->shown_anywhere("Done."));
}

TEST_F(TrainingFile, EscOrAnOrbitTooWideForItsLinesLeavesTheFileAlone)
{
    struct Case {
        std::string keys;
        float a, b;
        int16_t items;
        std::size_t lines;  // 0: the old file stays
    };
    // A 2.1, B 1.5 leaves the field within a few steps; its first 5 points
    // still fit.
    const Case cases[] = {
        {"\x1b", 1.4f, 0.3f, 400, 0}, {" x", 2.1f, 1.5f, 400, 0}, {"  ", 2.1f, 1.5f, 5, 12 + 4 * 5}};
    for (const Case& c : cases) {
        dir.write("O.TRN", "old");
        g_dyn_setup.param_a = c.a;
        g_dyn_setup.param_b = c.b;
        g_dyn_setup.no_of_items = c.items;
        // shown() searches every recorded screen, so a message from the previous case would
        // otherwise count for this one.
        s->waits.clear();
        s->keys(c.keys);
        create_training_file(setup, g_dyn_setup);
        EXPECT_EQ(s->pending(), 0u);
        if (c.lines == 0) {
            EXPECT_EQ(dir.read("O.TRN"), "old");
            EXPECT_EQ(s->shown(7, "This system diverges.  Press key to cancel:"), c.keys != "\x1b");
        } else {
            EXPECT_EQ(text_lines(dir.read("O.TRN")).size(), c.lines);
        }
    }
}
