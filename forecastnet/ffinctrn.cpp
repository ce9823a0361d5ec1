/*
 * Builds the training file and the test file of a forecasting network from separate data series.
 * create_training_file checks the counts and names, shows the run, has read_data fill one block of
 * inputs and one of outputs, and checks the values before an output file is opened. In a block
 * each series has a row of series_row_size floats, with point k at offset k; write_output_file
 * turns these rows into items, one point of each series per item. The bounds come from the
 * training points and go into both files, so that the two are scaled alike.
 */
#include "forecastnet/ffinctrn.hpp"

#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "console/console.hpp"
#include "ffnet/trnprocs.hpp"
#include "runtime/textfile.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"

namespace {

// Every value line of the files is "%7.2f": the engine's reader takes the
// item size from the width of the first one.
constexpr int value_width = 7;

// Looks at the active series alone and indexes their arrays by the record's counts, so counts_fit
// must have passed first. The first blank name ends the check.
bool names_given(const ff_setup_rec& setup, const ffin_training_rec& rec)
{
    if (refuse(!setup.training_file_name[0], "\r\nTraining file name is blank.\r\n\n") ||
        refuse(!setup.test_file_name[0], "\r\nTest file name is blank.\r\n\n"))
        return false;
    for (int k = 1; k <= rec.no_of_input_nodes; ++k)
        if (!rec.input_series[k - 1].file_name[0]) {
            con::printf("\r\nInput Node #%d file name is blank.", k);
            cancel_message("\r\n\n");
            return false;
        }
    for (int k = 1; k <= rec.no_of_output_nodes; ++k)
        if (!rec.output_series[k - 1].file_name[0]) {
            con::printf("\r\nOutput Node #%d file name is blank.", k);
            cancel_message("\r\n\n");
            return false;
        }
    return true;
}

// A record opened from a file is used as it is; counts the series arrays
// or the rows cannot hold are refused here, before the names of the
// active series are looked at.
bool counts_fit(const ffin_training_rec& rec)
{
    // Training and look-ahead points share one row, so it is their sum that must not exceed the
    // row's size.
    const int points = rec.no_of_training_points + rec.no_of_test_points;
    if (rec.no_of_input_nodes < 1 || rec.no_of_input_nodes > max_input_series || rec.no_of_output_nodes < 1 ||
        rec.no_of_output_nodes > max_output_series) {
        con::printf("\r\nSeries counts %d and %d are outside 1..%d and 1..%d.", rec.no_of_input_nodes,
                    rec.no_of_output_nodes, max_input_series, max_output_series);
    } else if (rec.no_of_training_points < 1 || rec.no_of_test_points < 0 || points > series_row_size) {
        con::printf("\r\n%d training and %d look-ahead points: a series holds at most %d.",
                    rec.no_of_training_points, rec.no_of_test_points, series_row_size);
    } else {
        return true;
    }
    cancel_message("\r\n\n");
    return false;
}

void show_series(const char* kind, const series_file_rec* series, int n)
{
    for (int k = 1; k <= n; ++k) {
        con::printf("\r\n%s Node #%d File Name: %s", kind, k, series[k - 1].file_name);
        con::printf("\r\nStart Year: %d, Qtr: %d", series[k - 1].start_year, series[k - 1].start_qtr);
    }
}

void show_run(const ff_setup_rec& setup, const ffin_training_rec& rec)
{
    con::printf("\r\n\nOutput Training File: %s", setup.training_file_name);
    con::printf("\r\nOutput Test File: %s", setup.test_file_name);
    con::printf("\r\n\nNumber of training file points: %d", rec.no_of_training_points);
    con::printf("\r\nNumber of test file points: %d", rec.no_of_training_points + rec.no_of_test_points);
    con::printf("\r\n\nNumber of network input nodes: %d", rec.no_of_input_nodes);
    show_series("Input", rec.input_series, rec.no_of_input_nodes);
    con::printf("\r\n\nNumber of network output nodes: %d", rec.no_of_output_nodes);
    show_series("Output", rec.output_series, rec.no_of_output_nodes);
}

// A value whose "%7.2f" is wider than 7 characters, or that is not a
// number, would make the files unreadable.
bool values_fit(const char* name, const float* row, int count)
{
    for (int k = 0; k < count; ++k) {
        char text[64];
        // snprintf returns the full width even for text it cuts. 9999.99 and -999.99 take 7
        // characters and pass; 10000.00 and -1000.00 take 8 and are refused.
        const int width = std::snprintf(text, sizeof text, "%7.2f", static_cast<double>(row[k]));
        // An infinity is padded to 7 characters as well, so the width alone would let it through.
        if (!std::isfinite(row[k]) || width != value_width) {
            // The name (up to 64 characters) ends its row.
            con::printf("\r\nValue %d of %s\r\ndoes not fit the training file format.", k + 1, name);
            cancel_message("\r\n\n");
            return false;
        }
    }
    return true;
}

// The look-ahead points are checked too, as the test file holds them.
bool all_values_fit(const ffin_training_rec& rec, const float* input_block, const float* output_block)
{
    const int count = rec.no_of_training_points + rec.no_of_test_points;
    for (int i = 0; i < rec.no_of_input_nodes; ++i)
        if (!values_fit(rec.input_series[i].file_name, input_block + i * series_row_size, count))
            return false;
    for (int j = 0; j < rec.no_of_output_nodes; ++j)
        if (!values_fit(rec.output_series[j].file_name, output_block + j * series_row_size, count))
            return false;
    return true;
}

// Bounds over the training points with a margin of a tenth of the range
// at either end; 0.1 and its product are double, the results float.
void find_bounds(const float* row, int count, float* max, float* min)
{
    // Needs at least one point, which counts_fit has made sure of.
    float hi = row[0];
    float lo = row[0];
    for (int k = 0; k < count; ++k) {
        if (row[k] > hi)
            hi = row[k];
        if (row[k] < lo)
            lo = row[k];
    }
    // Values from 100 to 200 give bounds of 90 and 210. A constant series gives two equal bounds,
    // and normalize_data then puts its values in the middle of the range.
    const float range = hi - lo;
    *max = static_cast<float>(hi + 0.1 * range);
    *min = static_cast<float>(lo - 0.1 * range);
}

// The width must stay equal to value_width, which values_fit tests with the same conversion. The
// line break gives each value a line of its own, as the reader expects.
constexpr const char* value_format = "%7.2f\n";

}  // namespace

// Writes the first count points of the series. Returns 0 when the file cannot be opened, else the
// result of closing it. The bounds arrays start at 0, unlike the engine's 1-based vectors.
int16_t write_output_file(char* file_name, ffin_training_rec rec, float* in_max, float* in_min, float* out_max,
                          float* out_min, float* input_block, float* output_block, int16_t count)
{
    con::clear();
    rt::TextFile file;
    if (!open_output_text_file(file, file_name))
        return 0;
    const int progress_row = con::where_y() + 1;
    const int n_in = rec.no_of_input_nodes;
    const int n_out = rec.no_of_output_nodes;
    const auto span = [](const float* v, int n) { return std::span<const float>(v, static_cast<std::size_t>(n)); };
    write_training_header(file, static_cast<int16_t>(n_in), static_cast<int16_t>(n_out),
                          {span(in_min, n_in), span(out_min, n_out), span(in_max, n_in), span(out_max, n_out)},
                          value_format, value_format);
    // One item per pass: point k of each input series, then point k of each output series, the
    // order in which read_items takes them.
    for (int k = 0; k < count; ++k) {
        for (int i = 0; i < n_in; ++i)
            file.printf(value_format, static_cast<double>(input_block[i * series_row_size + k]));
        for (int j = 0; j < n_out; ++j)
            file.printf(value_format, static_cast<double>(output_block[j * series_row_size + k]));
        con::goto_xy(1, progress_row);
        con::printf("%20s", "");
        con::printf("%3d of %3d items done.", k + 1, count);
    }
    return close_output_text_file(file, file_name);
}

void create_training_file(ff_setup_rec setup, ffin_training_rec rec)
{
    // rec is a copy, so the caller's record stays as it is. The names must be ended before one is
    // tested or printed as a string.
    terminate_series_names(&rec);
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 1);
    con::put_str("Neural Net Financial Forecasting: Create Training and Test Files");
    con::goto_xy(1, 3);
    if (!counts_fit(rec) || !names_given(setup, rec))
        return;
    show_run(setup, rec);
    con::put_str("\r\n\nPress any key to start (esc to cancel): ");
    if (wait_key() == 27)
        return;

    // counts_fit has made sure that both counts are at least 1 before they become unsigned sizes
    // here.
    std::vector<float> input_block(static_cast<std::size_t>(rec.no_of_input_nodes) * series_row_size, 0.0f);
    std::vector<float> output_block(static_cast<std::size_t>(rec.no_of_output_nodes) * series_row_size, 0.0f);
    con::clear();
    // The values are checked before either file is opened for writing, so a refused value leaves
    // earlier files as they were.
    if (read_data(rec, input_block.data(), output_block.data()) &&
        all_values_fit(rec, input_block.data(), output_block.data())) {
        float in_max[max_input_series];
        float in_min[max_input_series];
        float out_max[max_output_series];
        float out_min[max_output_series];
        // Look-ahead points stay out of the bounds; one that lies beyond them is held at the end
        // of the range when normalize_data scales it.
        for (int i = 0; i < rec.no_of_input_nodes; ++i)
            find_bounds(&input_block[i * series_row_size], rec.no_of_training_points, &in_max[i], &in_min[i]);
        for (int j = 0; j < rec.no_of_output_nodes; ++j)
            find_bounds(&output_block[j * series_row_size], rec.no_of_training_points, &out_max[j], &out_min[j]);
        // The test file repeats the training items and adds the look-ahead points: 20 and 4 give
        // files of 20 and 24 items. It is not started when writing the training file fails.
        const auto test_count = static_cast<int16_t>(rec.no_of_training_points + rec.no_of_test_points);
        if (write_output_file(setup.training_file_name, rec, in_max, in_min, out_max, out_min, input_block.data(),
                              output_block.data(), rec.no_of_training_points) &&
            write_output_file(setup.test_file_name, rec, in_max, in_min, out_max, out_min, input_block.data(),
                              output_block.data(), test_count)) {
            const int r = con::where_y() + 1;
            con::goto_xy(1, r + 2);
            con::put_str("Done.");
            con::goto_xy(1, r + 4);
            con::put_str("Press key to clear: ");
            wait_key();
        }
    }
    con::restore_text_mode();
}
