/*
 * Checks how values become bar heights and how the training screen is laid out, by reading
 * characters, colours and the cursor back from the console. Each screen test opens a PromptSession
 * before drawing, calls setup_screen for the fixed parts, and then reset_screen or display_results
 * for what changes from pass to pass. Columns and rows count from 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "ffnet/ffdispl.hpp"
#include "fixture.hpp"

namespace {

using ffnet_test::cell_at;
using ffnet_test::make_setup;
using ffnet_test::PromptSession;
using ffnet_test::row;

// A bar is five cells high: shade marks its empty cells, block the filled ones.
constexpr uint8_t shade = 176;
constexpr uint8_t block = 219;

TEST(Scale, BarHeightsFromValues)
{
    struct Case {
        float x;
        int expected;
    };
    const Case cases[] = {{0.05f, 0}, {0.2f, 1}, {0.5f, 2}, {0.6f, 3}, {0.95f, 5}, {1.0f, 5},
                          {1.5f, 5},  {-0.3f, 0}, {0.0f, 0}, {0.29f, 1}, {0.31f, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(scale(c.x), c.expected) << c.x;
}

// A bar step is passed exactly when 5x - 0.5 is above it; beyond the range
// the bar is empty or full, and NaN shows no bar.
TEST(Scale, StepsInfinitiesAndNaN)
{
    struct Case {
        float x;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The float nearest 0.3 lies just above it, so 5x - 0.5 just passes step 1 and gives 2; the
    // one nearest 0.7 lies just below and stays at 3. Rounding 5x to float would lose this: 0.3f
    // would give 1.
    const Case cases[] = {{0.1f, 1}, {0.3f, 2}, {0.7f, 3}, {0.9f, 4}, {1e-30f, 0}, {-0.0f, 0},
                          {inf, 5},  {-inf, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(scale(c.x), c.expected) << c.x;
}

TEST(ProgressScreen, FixedPartsInTheirColours)
{
    PromptSession s;
    ff_setup_rec setup = make_setup(2, 3, 5);
    training_display_rec d{};
    d.iteration = 250;
    d.no_of_items = 12;
    setup_screen(setup, d);
    // substr counts from 0 and the screen from 1, so the three parts begin at columns 1, 28 and
    // 49. row() drops trailing blanks, which is why the last part needs no padding.
    EXPECT_EQ(row(1).substr(0, 27), "Iteration: 250" + std::string(13, ' '));
    EXPECT_EQ(row(1).substr(27, 21), "Shuffled Input" + std::string(7, ' '));
    EXPECT_EQ(row(1).substr(48), "Error Threshold: 0.010000");
    EXPECT_EQ(row(22), "         High water mark:   0 Right (out of 12).");
    EXPECT_EQ(row(7), std::string(30, ' ') + "Desired output:");
    EXPECT_EQ(row(14), std::string(30, ' ') + "Error:");
    EXPECT_EQ(cell_at(1, 1).attr, con::white);
    EXPECT_EQ(cell_at(49, 1).attr, con::white);
    EXPECT_EQ(cell_at(10, 22).attr, con::white);
    EXPECT_EQ(cell_at(31, 7).attr, con::yellow);

    setup.shuffle = 0;
    // Drawing again over the first screen must also remove the old shuffle caption.
    setup_screen(setup, d);
    EXPECT_EQ(row(1).find("Shuffled"), std::string::npos);

    d.iteration = 1234;
    d.high_water_mark = 7;
    reset_screen(d);
    EXPECT_EQ(row(1).substr(0, 15), "Iteration: 1234");
    EXPECT_EQ(row(22), "         High water mark:   7 Right (out of 12).");
    // The caption takes 11 columns, so column 12 is the first digit: the number is yellow, the
    // caption white.
    EXPECT_EQ(cell_at(12, 1).attr, con::yellow);
    EXPECT_EQ(con::where_y(), 25);
    EXPECT_EQ(con::where_x(), 1);
}

TEST(ProgressScreen, BarsStandInTheirColumns)
{
    struct Case {
        int outputs;
        int first_col, last_col;
    };
    // Up to 40 outputs the bars stand two columns apart, above that side by side. With 40, columns
    // 3, 5 to 79 hold 39 bars; one more to the right would need column 81.
    for (const Case& c : {Case{1, 37, 37}, Case{5, 33, 41}, Case{41, 16, 56}, Case{40, 3, 79}}) {
        SCOPED_TRACE(c.outputs);
        PromptSession s;
        ff_setup_rec setup = make_setup(1, 1, c.outputs);
        training_display_rec d{};
        d.right = 3;
        d.wrong = 12;
        d.last_right = 1;
        d.last_wrong = 14;
        setup_screen(setup, d);
        f_vector target = allocate_f_vector(1, static_cast<int16_t>(c.outputs));
        f_vector outputs = allocate_f_vector(1, static_cast<int16_t>(c.outputs));
        for (int k = 1; k <= c.outputs; ++k) {
            target[k] = 0.6f;    // 3 cells
            outputs[k] = 0.4f;   // error 0.2: 1 cell
        }
        display_results(setup, d, target, outputs);
        EXPECT_EQ(row(3), std::string(24, ' ') + "Right:    3              Wrong:  12");
        EXPECT_EQ(row(5), std::string(19, ' ') + "Last Right:    1         Last Wrong:  14");
        const int step = c.outputs > 40 ? 1 : 2;
        std::vector<int> cols;
        // Row 12 is the bottom of the desired bars, which fill from below, so a block there marks
        // each bar of at least one cell.
        for (int col = 1; col <= con::screen_cols; ++col)
            if (cell_at(col, 12).ch == block)
                cols.push_back(col);
        ASSERT_FALSE(cols.empty());
        EXPECT_EQ(cols.front(), c.first_col);
        EXPECT_EQ(cols.back(), c.last_col);
        EXPECT_EQ(static_cast<int>(cols.size()), (c.last_col - c.first_col) / step + 1);
        const int col = c.first_col;
        const uint8_t expected_desired[] = {shade, shade, block, block, block};  // rows 8..12
        const uint8_t expected_error[] = {shade, shade, shade, shade, block};    // rows 15..19
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(cell_at(col, 8 + r).ch, expected_desired[r]) << "row " << 8 + r;
            EXPECT_EQ(cell_at(col, 15 + r).ch, expected_error[r]) << "row " << 15 + r;
        }
        EXPECT_EQ(cell_at(col, 12).attr, con::yellow);
        // A bar drawn past the last column would show up here, at the start of the row below.
        EXPECT_EQ(row(13).find_first_not_of(' '), std::string::npos) << "nothing wrapped onto the next row";
        EXPECT_EQ(con::where_y(), 25);
        free_f_vector(target, 1);
        free_f_vector(outputs, 1);
    }
}

}  // namespace
