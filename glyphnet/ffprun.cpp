/*
 * Runs a trained network on patterns the user picks and may redraw, and shows the outputs as bars.
 * Checks and a confirmation come first, then the training file, weights and patterns are loaded,
 * and a menu loop edits, runs or swaps the current pattern until exit. The training file is needed
 * here for its input bounds, which scale the cells before the forward pass.
 */
#include "glyphnet/ffprun.hpp"

#include "console/console.hpp"
#include "ffnet/ffdispl.hpp"
#include "ffnet/ffeedfw.hpp"
#include "glyphnet/pattern_display.hpp"
#include "glyphnet/pattern_editor.hpp"
#include "pattern_fit.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

namespace {

constexpr int bar_col = 40;       // column of output 1
constexpr int bar_spacing = 3;    // columns per output
constexpr int bar_bottom = 14;    // row of a bar's lowest cell
constexpr int bar_cells = 5;
constexpr int shade_char = 176;
constexpr int full_char = 219;

bool names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.in_weights_file_name[0], "\r\nNetwork Weights file name is blank.\r\n") &&
           !refuse(!setup.training_file_name[0], "\r\nTraining file name is blank.\r\n") &&
           !refuse(!setup.data_file_name[0], "\r\nPattern Data file name is blank.\r\n");
}

// The shaded column is drawn first and the filled cells over it, upward from row 14: height 3
// fills rows 14, 13 and 12, and height 0 fills none. A height of 0 to 5 stays within the shading.
// Output 3 starts at column 40 + 3 * 2 = 46.
void draw_bar(int output, int16_t height)
{
    const int col = bar_col + bar_spacing * (output - 1);
    for (int row = bar_bottom; row > bar_bottom - bar_cells; --row) {
        con::goto_xy(col, row);
        con::put_char(static_cast<char>(shade_char));
    }
    for (int row = bar_bottom; row >= bar_bottom + 1 - height; --row) {
        con::goto_xy(col, row);
        con::put_char(static_cast<char>(full_char));
    }
    con::goto_xy(col, bar_bottom + 2);
    con::printf("%1d", output);
}

// Bars past the 14th would start beyond column 80: they are left out.
int bars_that_fit(int16_t outputs)
{
    // With 80 columns this is 40 / 3 + 1 = 14, the 1 counting the bar at column 40 itself; bar 14
    // stands in column 79.
    const int room = (con::screen_cols - bar_col) / bar_spacing + 1;
    return outputs < room ? outputs : room;
}

void run_loop(const ff_setup_rec& setup, pattern_display_rec* rec, const pattern_rec* buffer, weights_rec w,
              training_set_rec ts)
{
    con::clear();
    int16_t current = 0;
    if (!get_pattern(rec, buffer, &current))
        return;
    // Edits go to this copy and the buffer is const, so choosing the same pattern again brings
    // back its cells as loaded.
    pattern_rec working = buffer[current];
    for (;;) {
        switch (get_command()) {
        case 'e':
            edit_pattern(rec, &working, current);
            display_pattern(rec, &working, current);
            break;
        case 'r': pattern_feedforward(setup, w, ts, working); break;
        case 'n': {
            con::clear();
            // A separate index keeps current and the edited working copy as they were when no
            // pattern is chosen.
            int16_t chosen = current;
            if (get_pattern(rec, buffer, &chosen)) {
                current = chosen;
                working = buffer[current];
            }
            break;
        }
        case 'x': return;
        }
    }
}

}  // namespace

int get_command()
{
    con::goto_xy(30, 19);
    con::put_str("e: Edit Pattern");
    con::goto_xy(30, 20);
    con::put_str("r: Run Network");
    con::goto_xy(30, 21);
    con::put_str("n: Get New Pattern");
    con::goto_xy(30, 22);
    con::put_str("x: Exit");
    // Only the four lower-case letters end the loop; another key redraws the prompt and waits
    // again.
    for (;;) {
        con::goto_xy(30, 24);
        con::put_str("Response:  ");
        // The prompt ends in two blanks, and stepping back from column 41 to 40 puts the cursor on
        // the second.
        con::goto_xy(con::where_x() - 1, con::where_y());
        const int key = wait_key();
        if (key == 'e' || key == 'r' || key == 'n' || key == 'x')
            return key;
    }
}

// The network is allocated and freed within the call, so no node values carry over between runs.
// The weights come from the caller and stay allocated.
void pattern_feedforward(ff_setup_rec setup, weights_rec w, training_set_rec ts, pattern_rec pattern)
{
    network_rec net{};
    allocate_network(setup, &net);
    // Nothing else has been allocated yet, so a failed allocation can simply return.
    if (!net.allocated)
        return;
    const int16_t n_in = setup.no_of_inputs;
    f_vector inputs = allocate_f_vector(1, n_in);
    // Vectors count from 1 and cells from 0; no_of_inputs must not exceed the cells a pattern
    // holds.
    for (int i = 1; i <= n_in; ++i)
        inputs[i] = static_cast<float>(pattern.cells[i - 1]);
    // Scaling uses the bounds from the training file together with the setup's input range. Bounds
    // from another file would feed the weights differently scaled inputs.
    normalize_data(inputs, net.inputs, n_in, ts.in_max, ts.in_min, setup.norm_in_range, setup.norm_in_min);
    feedforward(net, w, setup);
    con::goto_xy(bar_col, 8);
    con::put_str("Net Output: ");
    const int bars = bars_that_fit(setup.no_of_outputs);
    for (int i = 1; i <= bars; ++i)
        draw_bar(i, scale(net.outputs[i]));
    free_f_vector(inputs, 1);
    free_network(&net);
}

void run_pattern_network(ff_setup_rec setup, pattern_display_rec* rec)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 3);
    con::put_str("Neural Net Pattern Recognition Program");
    con::goto_xy(1, 5);
    if (!names_given(setup) || !pattern_fit::inputs_fit(setup))
        return;
    con::goto_xy(1, 5);
    con::printf("Input weights file name: %s.", setup.in_weights_file_name);
    con::goto_xy(1, 7);
    con::printf("Training file name: %s.", setup.training_file_name);
    con::goto_xy(1, 8);
    con::printf("Input pattern data file: %s.", setup.data_file_name);
    con::goto_xy(1, 11);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;

    con::clear();
    pattern_buffer buffer = new_pattern_buffer();
    // Both records start zeroed because the cleanup below runs even when loading stops before they
    // are filled.
    training_set_rec ts{};
    weights_rec w{};
    // Loading stops at the first failure, and the menu loop is entered only when all three reads
    // succeed.
    if (process_training_file(setup.training_file_name, setup.no_of_inputs, setup.no_of_outputs, &ts) &&
        read_weights(&w, setup) && read_patterns(rec, setup.data_file_name, buffer.get()))
        run_loop(setup, rec, buffer.get(), w, ts);
    con::restore_text_mode();
    buffer.reset();
    // Released only after run_loop has returned, since its copies of ts and w are passed on to
    // each network run.
    free_training_pointers(&ts);
    free_weights(&w);
}
