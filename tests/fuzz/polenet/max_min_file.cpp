// polenet's max-min files: Train Network reads the fuzzed file as the
// bounds of its samples (load_max_min_data) and trains one pass of the
// look-ahead network on samples between them; a look for a key ends the
// training after the first pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "polenet/ffbrmctr.hpp"
#include "polenet/ffbrmtrn.hpp"
#include "setup_records/ff_setup.hpp"

namespace {

constexpr const char* file_name = "FUZZ.TRN";

// polenet's network: 5 inputs, 20 hidden nodes, 1 output, no shuffle.
ff_setup_rec network_setup(int16_t n_in, int16_t n_out)
{
    ff_setup_rec s = fuzz::sized_setup(n_in, 20, n_out);
    s.shuffle = boolean_false;
    fuzz::set_name(s.training_file_name, file_name);
    fuzz::set_name(s.out_weights_file_name, "FUZZ.WTS");
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->set_patience(1);
    train_look_ahead_network(network_setup(5, 1));
    return 0;
}

// Max-min files as Create Training File writes them, for polenet's network
// and for one of fewer inputs.
void fuzz_write_seeds()
{
    create_training_file(network_setup(5, 1));
    fuzz::save_seed(file_name, "polenet");
    create_training_file(network_setup(3, 2));
    fuzz::save_seed(file_name, "three_inputs");
}
