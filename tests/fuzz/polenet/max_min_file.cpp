// polenet's max-min files: Train Network reads the fuzzed file as the
// bounds of its samples (load_max_min_data) and trains one pass of the
// look-ahead network on samples between them; a look for a key ends the
// training after the first pass. The weights it saves then must exist
// exactly when the file was taken, and read back for the network's shape.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "broom/brmdyn.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "polenet/ffbrmctr.hpp"
#include "polenet/ffbrmprc.hpp"
#include "polenet/ffbrmtrn.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"

namespace {

constexpr const char* file_name = "FUZZ.TRN";
constexpr const char* weights_name = "FUZZ.WTS";

// polenet's network: 5 inputs, 20 hidden nodes, 1 output, no shuffle.
ff_setup_rec network_setup(int16_t n_in, int16_t n_out)
{
    ff_setup_rec s = fuzz::sized_setup(n_in, 20, n_out);
    s.shuffle = boolean_false;
    test_support::set_name(s.training_file_name, file_name);
    test_support::set_name(s.out_weights_file_name, weights_name);
    test_support::set_name(s.in_weights_file_name, weights_name);
    return s;
}

// Whether Train Network takes the file: its own reader decides.
bool bounds_taken(const ff_setup_rec& setup)
{
    broom_state_rec min_state{};
    broom_state_rec max_state{};
    training_set_rec ts{};
    const bool taken = load_max_min_data(setup, &min_state, &max_state, &ts) != 0;
    free_training_pointers(&ts);
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->set_patience(1);
    const ff_setup_rec setup = network_setup(5, 1);
    const bool taken = bounds_taken(setup);
    train_look_ahead_network(setup);
    fuzz::expect_file(weights_name, taken);
    if (!taken)
        return 0;
    weights_rec w{};
    if (!read_weights(&w, setup))
        fuzz::fail("%s, saved by the training, does not read back", weights_name);
    free_weights(&w);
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
