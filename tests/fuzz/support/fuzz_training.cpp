/*
 * Loads a training file with process_training_file and compares it with an expected_training,
 * bounds first, then items. The expected vectors count from 0 and hold the items end to end, while
 * the loaded set counts items and nodes from 1, so the comparisons shift between the two. The
 * loaded set is released only after normalisation.
 */
#include "fuzz_training.hpp"

#include "ffnet/trnprocs.hpp"
#include "fuzz_checks.hpp"
#include "util/vectors.hpp"

namespace fuzz {
namespace {

void expect_values(const char* name, const char* what, const std::vector<float>& expected, f_vector read)
{
    // expected[0] belongs to read[1]; the length of expected alone decides how far read is
    // indexed.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (!same_value(expected[i], read[static_cast<int>(i) + 1]))
            fail("%s: %s %zu reads back as %.9g where %.9g was written", name, what, i + 1,
                 static_cast<double>(read[static_cast<int>(i) + 1]), static_cast<double>(expected[i]));
}

void expect_items(const char* name, const expected_training& e, const training_set_rec& ts)
{
    // The counts must agree before the loop, which runs to the expected count and would otherwise
    // index items the file did not give.
    if (ts.no_of_items != e.items())
        fail("%s: %d items read back where %d were written", name, ts.no_of_items, e.items());
    for (int item = 1; item <= e.items(); ++item) {
        for (int i = 1; i <= e.n_in; ++i) {
            // With 3 inputs, item 2 input 1 is at (2 - 1) * 3 + 1 - 1 = 3, the fourth value.
            const float want = e.inputs[static_cast<std::size_t>((item - 1) * e.n_in + i - 1)];
            if (!same_value(want, ts.inputs[item][i]))
                fail("%s: item %d input %d reads back as %.9g where %.9g was written", name, item, i,
                     static_cast<double>(ts.inputs[item][i]), static_cast<double>(want));
        }
        for (int k = 1; k <= e.n_out; ++k) {
            const float want = e.targets[static_cast<std::size_t>((item - 1) * e.n_out + k - 1)];
            if (!same_value(want, ts.targets[item][k]))
                fail("%s: item %d target %d reads back as %.9g where %.9g was written", name, item, k,
                     static_cast<double>(ts.targets[item][k]), static_cast<double>(want));
        }
    }
}

}  // namespace

void expected_training::add_item(const std::vector<float>& item_inputs, const std::vector<float>& item_targets)
{
    // No separator is kept between items: items() divides the number of inputs by n_in, so a call
    // must bring exactly n_in inputs and n_out targets or later items shift.
    inputs.insert(inputs.end(), item_inputs.begin(), item_inputs.end());
    targets.insert(targets.end(), item_targets.begin(), item_targets.end());
}

void expect_training_file(const char* name, const expected_training& expected, const ff_setup_rec& setup)
{
    training_set_rec ts{};
    if (!process_training_file(name, expected.n_in, expected.n_out, &ts))
        fail("%s was written but does not read back", name);
    expect_values(name, "input minimum", expected.in_min, ts.in_min);
    expect_values(name, "output minimum", expected.out_min, ts.out_min);
    expect_values(name, "input maximum", expected.in_max, ts.in_max);
    expect_values(name, "output maximum", expected.out_max, ts.out_max);
    expect_items(name, expected, ts);
    // Comes after the comparisons, which need the values as loaded. Its result is not compared;
    // the step only has to run through on this data.
    normalize_training_set(expected.n_in, expected.n_out, setup.norm_in_range, setup.norm_in_min,
                           setup.norm_out_range, setup.norm_out_min, ts);
    free_training_pointers(&ts);
}

}  // namespace fuzz
