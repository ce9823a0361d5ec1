// The network setups of the fuzz targets, and checking the training files they make.
#pragma once
#include <cstdint>
#include <vector>

#include "setup_records/ff_setup.hpp"

namespace fuzz {

// The defaults with the given node counts.
inline ff_setup_rec sized_setup(int16_t n_in, int16_t n_hid, int16_t n_out)
{
    ff_setup_rec s;
    initialize_ff_setup(&s);
    s.no_of_inputs = n_in;
    s.no_of_hidden = n_hid;
    s.no_of_outputs = n_out;
    return s;
}

// What a training or test file must read back as: every value as it reads
// after its writer printed it (as_printed), the items n_in inputs and
// n_out targets each.
struct expected_training {
    int16_t n_in = 0;
    int16_t n_out = 0;
    std::vector<float> in_min, out_min, in_max, out_max;
    std::vector<float> inputs;
    std::vector<float> targets;

    void add_item(const std::vector<float>& item_inputs, const std::vector<float>& item_targets);
    int items() const { return n_in > 0 ? static_cast<int>(inputs.size()) / n_in : 0; }
};

// Loads the file with the expected counts (process_training_file) and
// fails unless it reads back as the expected bounds and items, no more
// and no fewer; then normalises it as Train Network does and frees it.
void expect_training_file(const char* name, const expected_training& expected, const ff_setup_rec& setup);

}  // namespace fuzz
