// Training and test files: process_training_file on the fuzzed file, then
// the normalisation of what it read and the way back to data values, as
// training and the run commands use them.
#include <cstddef>
#include <cstdint>

#include "ffnet/fftrain.hpp"
#include "ffnet/trnprocs.hpp"
#include "forecastnet/ffinctrn.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

namespace {

constexpr const char* file_name = "FUZZ.TRN";
// The setup's counts; the seeds are written for them.
constexpr int16_t n_in = 3;
constexpr int16_t n_out = 2;

ff_setup_rec network_setup() { return fuzz::sized_setup(n_in, 4, n_out); }

void normalise_and_back(const ff_setup_rec& setup, training_set_rec ts)
{
    normalize_training_set(n_in, n_out, setup.norm_in_range, setup.norm_in_min, setup.norm_out_range,
                           setup.norm_out_min, ts);
    f_vector inputs = allocate_f_vector(1, n_in);
    f_vector targets = allocate_f_vector(1, n_out);
    f_vector values = allocate_f_vector(1, n_out);
    for (int16_t item = 1; item <= ts.no_of_items; ++item) {
        standard_data_input(setup, ts, item, inputs, targets);
        denormalize_output(targets, values, n_out, setup.norm_out_range, setup.norm_out_min, ts);
    }
    free_f_vector(values, 1);
    free_f_vector(targets, 1);
    free_f_vector(inputs, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    const ff_setup_rec setup = network_setup();
    training_set_rec ts{};
    if (process_training_file(file_name, n_in, n_out, &ts))
        normalise_and_back(setup, ts);
    free_training_pointers(&ts);
    return 0;
}

// Training and test files as forecastnet writes them, one with LF line ends.
void fuzz_write_seeds()
{
    ffin_training_rec rec{};
    rec.no_of_input_nodes = n_in;
    rec.no_of_output_nodes = n_out;
    float in_block[n_in * series_row_size] = {};
    float out_block[n_out * series_row_size] = {};
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < n_in; ++i)
            in_block[i * series_row_size + k] = static_cast<float>(10 * i + k) * 1.25f;
        for (int j = 0; j < n_out; ++j)
            out_block[j * series_row_size + k] = static_cast<float>(k - 3 * j) * 0.5f;
    }
    float in_max[n_in] = {40.0f, 60.0f, 80.0f};
    float in_min[n_in] = {-1.0f, 5.0f, 10.0f};
    float out_max[n_out] = {3.0f, 1.0f};
    float out_min[n_out] = {-2.0f, -5.0f};
    char training[] = "A.TRN";
    char test[] = "A.TST";
    write_output_file(training, rec, in_max, in_min, out_max, out_min, in_block, out_block, 4);
    write_output_file(test, rec, in_max, in_min, out_max, out_min, in_block, out_block, 6);
    fuzz::save_seed(training, "training");
    fuzz::save_seed(test, "test");
    std::string lf;
    for (char c : fuzz::read_file(training))
        if (c != '\r')
            lf += c;
    fuzz::save_seed_bytes(lf, "training_lf");
    // Bounds only, no items.
    write_output_file(training, rec, in_max, in_min, out_max, out_min, in_block, out_block, 0);
    fuzz::save_seed(training, "bounds_only");
}
