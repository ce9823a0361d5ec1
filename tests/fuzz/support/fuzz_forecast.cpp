/*
 * Predicts the training and test files from a forecast record, runs create_training_file, then
 * compares the two. The prediction hangs on one flag, written, that later steps can only clear:
 * names and counts first, then read_data, then the printed width of the values. While it stays
 * set, row_of gives the bounds and file_of the printed values for expect_training_file; once
 * cleared, both files must be absent.
 */
#include "fuzz_forecast.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "forecastnet/ffinctrn.hpp"
#include "fuzz_checks.hpp"
#include "fuzz_training.hpp"

namespace fuzz {
namespace {

// Every value line of both files.
constexpr const char* value_format = "%7.2f\n";
constexpr int value_width = 7;

bool counts_fit(const ffin_training_rec& rec)
{
    // The test points follow the training points in the same row, so their sum is held to
    // series_row_size, not just each count.
    const int points = rec.no_of_training_points + rec.no_of_test_points;
    return rec.no_of_input_nodes >= 1 && rec.no_of_input_nodes <= max_input_series && rec.no_of_output_nodes >= 1 &&
           rec.no_of_output_nodes <= max_output_series && rec.no_of_training_points >= 1 &&
           rec.no_of_test_points >= 0 && points <= series_row_size;
}

// Called only after counts_fit has passed (the && in the caller), which keeps both loops inside
// the record's series lists.
bool names_given(const ffin_training_rec& rec)
{
    for (int i = 0; i < rec.no_of_input_nodes; ++i)
        if (!rec.input_series[i].file_name[0])
            return false;
    for (int j = 0; j < rec.no_of_output_nodes; ++j)
        if (!rec.output_series[j].file_name[0])
            return false;
    return true;
}

// A value keeps the line width when it is a number of at most 7 characters.
bool fits_line(float v)
{
    // "%7.2f" sets a least width, not a greatest: 9999.99 and -999.99 print as 7 characters, 10000
    // as 8 and is refused. The largest float has 39 digits before the point, so 64 characters hold
    // any finite value.
    char text[64];
    return std::isfinite(v) && std::snprintf(text, sizeof text, "%7.2f", static_cast<double>(v)) == value_width;
}

// One series row as written: its values, and the bounds of its training
// points widened by a tenth of their range (0.1 and its product double,
// the results float).
struct series_row {
    // Points into the caller's block, which must outlive the row and must not be resized
    // meanwhile.
    const float* values;
    float min, max;
};

series_row row_of(const float* values, int training_points)
{
    // Needs at least one training point, which counts_fit has made sure of.
    float hi = values[0];
    float lo = values[0];
    // Only training points count: a look-ahead point outside the bounds does not move them, and
    // the test file carries the same bounds.
    for (int k = 0; k < training_points; ++k) {
        hi = values[k] > hi ? values[k] : hi;
        lo = values[k] < lo ? values[k] : lo;
    }
    // Training values from 10 to 20 give a range of 10 and bounds of 9 and 21; a constant series
    // has range 0, so both bounds equal its value.
    const float range = hi - lo;
    return {values, static_cast<float>(lo - 0.1 * range), static_cast<float>(hi + 0.1 * range)};
}

expected_training file_of(const std::vector<series_row>& in, const std::vector<series_row>& out, int items)
{
    expected_training e;
    e.n_in = static_cast<int16_t>(in.size());
    e.n_out = static_cast<int16_t>(out.size());
    for (const series_row& r : in) {
        e.in_min.push_back(as_printed(value_format, r.min));
        e.in_max.push_back(as_printed(value_format, r.max));
    }
    for (const series_row& r : out) {
        e.out_min.push_back(as_printed(value_format, r.min));
        e.out_max.push_back(as_printed(value_format, r.max));
    }
    // Turns rows by series into items by point: with two inputs and one output, item 0 is the
    // first value of both input rows, then the first value of the output row as its target.
    for (int k = 0; k < items; ++k) {
        std::vector<float> inputs, targets;
        for (const series_row& r : in)
            inputs.push_back(as_printed(value_format, r.values[k]));
        for (const series_row& r : out)
            targets.push_back(as_printed(value_format, r.values[k]));
        e.add_item(inputs, targets);
    }
    return e;
}

}  // namespace

void create_and_check_series_files(const ff_setup_rec& setup, const ffin_training_rec& rec)
{
    // The names are terminated in a copy for the prediction; the command itself is given the
    // caller's rec as it came.
    ffin_training_rec r = rec;
    terminate_series_names(&r);
    bool written = setup.training_file_name[0] && setup.test_file_name[0] && counts_fit(r) && names_given(r);
    std::vector<float> in_block, out_block;
    std::vector<series_row> in, out;
    const int points = r.no_of_training_points + r.no_of_test_points;
    if (written) {
        // A series takes a full row of series_row_size floats however few points it uses, so
        // series i starts at i * series_row_size. Sizing waits for counts_fit because a negative
        // count would turn into a huge size.
        in_block.assign(static_cast<std::size_t>(r.no_of_input_nodes) * series_row_size, 0.0f);
        out_block.assign(static_cast<std::size_t>(r.no_of_output_nodes) * series_row_size, 0.0f);
        written = read_data(r, in_block.data(), out_block.data()) != 0;
    }
    // k % series_row_size is the point within its row. Places from points on are not written to
    // the files, so their width does not matter. The loop ends at the first value that does not
    // fit.
    for (std::size_t k = 0; written && k < in_block.size(); ++k)
        written = static_cast<int>(k % series_row_size) >= points || fits_line(in_block[k]);
    for (std::size_t k = 0; written && k < out_block.size(); ++k)
        written = static_cast<int>(k % series_row_size) >= points || fits_line(out_block[k]);
    if (written) {
        for (int i = 0; i < r.no_of_input_nodes; ++i)
            in.push_back(row_of(&in_block[static_cast<std::size_t>(i) * series_row_size], r.no_of_training_points));
        for (int j = 0; j < r.no_of_output_nodes; ++j)
            out.push_back(row_of(&out_block[static_cast<std::size_t>(j) * series_row_size], r.no_of_training_points));
    }

    create_training_file(setup, rec);
    expect_file(setup.training_file_name, written);
    expect_file(setup.test_file_name, written);
    if (!written)
        return;
    // Both files come from the same rows: the training file stops after the training points, the
    // test file starts with them too and goes on to the last look-ahead point.
    expect_training_file(setup.training_file_name, file_of(in, out, r.no_of_training_points), setup);
    expect_training_file(setup.test_file_name, file_of(in, out, points), setup);
}

}  // namespace fuzz
