/*
 * Turns a file of drawn patterns into a text training file in which pattern number k is taught to
 * switch on output k. File names and the input count are checked before the user confirms; the
 * patterns are then read and checked against the network size before the output is opened. Items
 * follow a header of value bounds, with the inputs of an item written before its targets.
 */
#include "glyphnet/ffpctr.hpp"

#include <vector>

#include "console/console.hpp"
#include "ffnet/trnprocs.hpp"
#include "runtime/textfile.hpp"
#include "pattern_fit.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

namespace {

// A true result from refuse counts as a refusal, and && stops at the first one, so the data file
// name is looked at only when the training file name is present.
bool names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.training_file_name[0], "\r\nOutput Training file name is blank.\r\n") &&
           !refuse(!setup.data_file_name[0], "\r\nInput Data file name is blank.\r\n");
}

// no_of_patterns must not exceed no_of_outputs, or targets[k + 1] would fall outside its vector,
// and no_of_inputs must not exceed the cells of a pattern. Both vectors are scratch space owned by
// the caller and refilled for each item.
void write_items(rt::TextFile& file, const ff_setup_rec& setup, const pattern_display_rec* rec,
                 const pattern_rec* buffer, f_vector inputs, f_vector targets)
{
    const int16_t n_in = setup.no_of_inputs;
    const int16_t n_out = setup.no_of_outputs;
    // Cells lie in [-1, 1] and targets in [0, 1]; the cells' bounds are
    // written as whole numbers.
    const std::vector<float> off(static_cast<std::size_t>(n_in), -1.0f);
    const std::vector<float> on(static_cast<std::size_t>(n_in), 1.0f);
    const std::vector<float> low(static_cast<std::size_t>(n_out), 0.0f);
    const std::vector<float> high(static_cast<std::size_t>(n_out), 1.0f);
    // The bounds go in as input minima, output minima, input maxima, output maxima. Swapping two
    // of them would still compile, since they are all float vectors.
    write_training_header(file, n_in, n_out, {off, low, on, high}, "%2.0f\n", "%5.2f\n");
    for (int16_t k = 0; k < rec->no_of_patterns; ++k) {
        // The vectors are indexed from 1 and the cells from 0, hence the j - 1.
        for (int j = 1; j <= n_in; ++j)
            inputs[j] = static_cast<float>(settled_cell(buffer[k].cells[j - 1]));  // spare cells too
        for (int j = 1; j <= n_in; ++j)
            file.printf("%5.2f\n", static_cast<double>(inputs[j]));
        for (int j = 1; j <= n_out; ++j)
            targets[j] = 0.0f;
        // One output stands for one pattern: with 5 outputs, the item for k = 2 gets the targets 0
        // 0 1 0 0. The zeroing loop above clears the 1 left by the previous item.
        targets[k + 1] = 1.0f;
        for (int j = 1; j <= n_out; ++j)
            file.printf("%5.2f\n", static_cast<double>(targets[j]));
        // Blanks the progress text and returns to its start, so the count is redrawn in place.
        con::goto_xy(1, 11);
        con::printf("%20s", "");
        con::goto_xy(1, 11);
        con::printf("%d training items done.", k + 1);
    }
}

}  // namespace

void create_training_file(ff_setup_rec setup, pattern_display_rec* rec)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 1);
    con::put_str("Neural Net Pattern Recognition Training File Program");
    con::goto_xy(1, 3);
    if (!names_given(setup) || !pattern_fit::inputs_fit(setup))
        return;
    con::goto_xy(1, 3);
    con::printf("Output training file name: %s", setup.training_file_name);
    con::goto_xy(1, 5);
    con::printf("Input pattern data file name: %s", setup.data_file_name);
    con::goto_xy(1, 7);
    con::printf("Network Nodes (Input, Output): %3d   %2d", setup.no_of_inputs, setup.no_of_outputs);
    con::goto_xy(1, 10);
    con::put_str("Press any key to start (esc to cancel): ");
    // Cancelling here leaves before anything is allocated, so there is nothing to release.
    if (wait_key() == 27)
        return;

    pattern_buffer buffer = new_pattern_buffer();
    f_vector inputs = allocate_f_vector(1, setup.no_of_inputs);
    f_vector targets = allocate_f_vector(1, setup.no_of_outputs);
    con::clear();
    // Everything that can refuse comes before the old file is touched.
    rt::TextFile file;
    // The order matters: the patterns are read before the two checks that look at rec, and opening
    // the output comes last. The first failure skips the rest and falls through to the cleanup.
    if (read_patterns(rec, setup.data_file_name, buffer.get()) && pattern_fit::outputs_fit(setup, rec) &&
        pattern_fit::cells_fit(setup, rec) && open_output_text_file(file, setup.training_file_name)) {
        write_items(file, setup, rec, buffer.get(), inputs, targets);
        // "Done." depends on the close succeeding as well, not just on the items having been
        // written.
        if (close_output_text_file(file, setup.training_file_name)) {
            con::goto_xy(1, 16);
            con::put_str("Done.");
            con::goto_xy(1, 18);
            con::put_str("Press key to clear: ");
            wait_key();
        }
    }
    // The 1 is the lower index bound given at allocation, and the two must agree.
    free_f_vector(targets, 1);
    free_f_vector(inputs, 1);
    buffer.reset();
    con::restore_text_mode();
}
