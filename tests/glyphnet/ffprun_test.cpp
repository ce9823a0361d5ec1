/*
 * Checks the screen side of running a trained pattern network: the output bars, the command menu
 * and the early exits of run_pattern_network. Net builds a tiny network whose outputs are chosen
 * in advance, so that pattern_feedforward draws bars of known height, and filled() reads a bar
 * back from the screen. The other tests script keys and compare text at fixed rows and columns,
 * counted from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/console.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "fixture.hpp"
#include "glyphnet/ffprun.hpp"
#include "util/vectors.hpp"

using namespace glyph_test;

namespace {

// One input, one hidden node held at 0.5 by zero input weights, and output
// k at sigmoid(0.5 x w_k): w_k = 2 logit(t) gives the output t.
struct Net {
    ff_setup_rec setup;
    weights_rec w;
    training_set_rec ts{};

    // With both weights into the hidden node at zero, its output does not depend on the pattern.
    // For t = 0.95 the output weight is 2 x ln(19), about 5.89; half of it goes through the
    // sigmoid and gives 0.95 again. This needs sigmoid_output set. Weight and vector indices start
    // at 1, hence the k + 1.
    explicit Net(const std::vector<double>& outputs)
    {
        initialize_ff_setup(&setup);
        setup.no_of_inputs = 1;
        setup.no_of_hidden = 1;
        setup.no_of_outputs = static_cast<int16_t>(outputs.size());
        setup.sigmoid_output = 1;
        w = allocate_network_weights(setup);
        w.in_weights[1][1] = 0.0;
        w.in_weights[2][1] = 0.0;
        for (std::size_t k = 0; k < outputs.size(); ++k)
            w.out_weights[1][static_cast<int>(k) + 1] = 2.0 * std::log(outputs[k] / (1.0 - outputs[k]));
        ts.in_max = allocate_f_vector(1, 1);
        ts.in_min = allocate_f_vector(1, 1);
        ts.in_max[1] = 1.0f;
        ts.in_min[1] = -1.0f;
    }
    // The vectors are freed with the same lower bound, 1, that they were allocated with.
    ~Net()
    {
        free_f_vector(ts.in_max, 1);
        free_f_vector(ts.in_min, 1);
        free_weights(&w);
    }
};

// Returns the height of the bar in a screen column, 0 to 5, and checks on the way that it has no
// gaps: below a filled cell there must be another, down to row 14. EXPECT is used because ASSERT
// cannot return from a function with a result.
int filled(int col)
{
    int n = 0;
    for (int r = 10; r <= 14; ++r) {
        const uint8_t ch = cell_at(col, r).ch;
        EXPECT_TRUE(ch == 219 || ch == 176) << col << "," << r;
        n += ch == 219;
        if (ch == 219 && r < 14) {
            EXPECT_EQ(cell_at(col, r + 1).ch, 219) << "filled from the bottom: " << col << "," << r;
        }
    }
    return n;
}

}  // namespace

TEST(PatternFeedforward, DrawsOneBarOfFiveCellsPerOutput)
{
    Session s;
    Net net({0.05, 0.5, 0.95, 0.25});
    pattern_rec p{};
    p.cells[0] = 1;
    pattern_feedforward(net.setup, net.w, net.ts, p);
    EXPECT_EQ(row(8).substr(39), "Net Output:");
    // Five times the outputs gives 0.25, 2.5, 4.75 and 1.25. The heights are the nearest whole
    // numbers, with the half at 2.5 going down to 2.
    const int heights[] = {0, 2, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(filled(40 + 3 * i), heights[i]) << "output " << i + 1;
        EXPECT_EQ(cell_at(40 + 3 * i, 16).ch, '1' + i);
    }
    EXPECT_EQ(cell_at(40, 9).ch, ' ');
    EXPECT_EQ(cell_at(41, 12).ch, ' ');
}

TEST(PatternFeedforward, LeavesOutBarsPastTheFourteenth)
{
    Session s;
    Net net(std::vector<double>(16, 0.95));
    pattern_rec p{};
    pattern_feedforward(net.setup, net.w, net.ts, p);
    // Bar i, counted from 1, stands in column 37 + 3i, so the fourteenth is in column 79 and a
    // fifteenth would need column 82. Row 14 ending at 79 shows that none was drawn.
    EXPECT_EQ(filled(79), 5);
    EXPECT_EQ(row(16).substr(75), "13 14");
    EXPECT_EQ(row(14).size(), 79u);
}

TEST(GetCommand, ShowsTheMenuAndWaitsForItsKeys)
{
    Session s;
    s->keys("E").ext(con::scan::f1).keys("q n");
    EXPECT_EQ(get_command(), 'n');
    EXPECT_EQ(row(19).substr(29), "e: Edit Pattern");
    EXPECT_EQ(row(20).substr(29), "r: Run Network");
    EXPECT_EQ(row(21).substr(29), "n: Get New Pattern");
    EXPECT_EQ(row(22).substr(29), "x: Exit");
    EXPECT_EQ(row(24).substr(29), "Response:");
    // One wait for each of E, F1, q, space and n; the first four are not commands and are passed
    // over. The cursor still stands just after the prompt, so rejected keys leave no trace.
    EXPECT_EQ(s->waits.size(), 5u);
    EXPECT_EQ(con::where_x(), 40);
    EXPECT_EQ(con::where_y(), 24);
}

TEST(RunPatternNetwork, EndsOnBlankNamesEscAndTooManyInputs)
{
    Session s;
    ScratchDir dir;
    ff_setup_rec base;
    initialize_ff_setup(&base);
    set_name(base.in_weights_file_name, "P.WTS");
    set_name(base.training_file_name, "P.TRN");
    set_name(base.data_file_name, "P.DAT");
    struct Case {
        const char* what;
        int blank;  // 1 weights, 2 training, 3 data, 0 none
        int inputs;
        std::string keys;
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"weights", 1, 100, "x", 6, "Network Weights file name is blank."},
        {"training", 2, 100, "x", 6, "Training file name is blank."},
        {"data", 3, 100, "x", 6, "Pattern Data file name is blank."},
        {"Esc", 0, 100, "\x1b", 11, "Press any key to continue (esc to cancel):"},
        {"inputs", 0, 121, "x", 6, "No. of Inputs is 121; a pattern has only 120 cells."},
        {"no training file", 0, 100, " x", 2, "Input file P.TRN"},
    };
    for (const Case& c : cases) {
        ff_setup_rec setup = base;
        setup.no_of_inputs = static_cast<int16_t>(c.inputs);
        if (c.blank == 1)
            setup.in_weights_file_name[0] = '\0';
        if (c.blank == 2)
            setup.training_file_name[0] = '\0';
        if (c.blank == 3)
            setup.data_file_name[0] = '\0';
        pattern_display_rec rec = geometry(10, 10, 5);
        s->waits.clear();
        s->keys(c.keys);
        run_pattern_network(setup, &rec);
        EXPECT_EQ(s->pending(), 0u) << c.what;
        // Row 2 marks the missing training file, where the file name may appear anywhere on a
        // recorded screen; the other cases must match text and row.
        EXPECT_TRUE(c.row == 2 ? s->shown_anywhere("P.TRN") : s->shown(1, c.row, c.text)) << c.what;
        EXPECT_EQ(rec.no_of_patterns, 5) << c.what;
    }
}
