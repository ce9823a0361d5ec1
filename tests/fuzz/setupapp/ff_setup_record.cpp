// The network programs' setup record (glyphnet, orbitnet, forecastnet and
// polenet share it): Open Setup Rec's read_setup on the fuzzed record, the
// SETUP PARAMETERS list drawn over it, then what Train Network sets up
// from it: the network and weights of its sizes (the input weights file
// when it asks for one) and one training pass over one item, up to the
// save of the weights.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ffnet/ffbackpr.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "setup_records/ff_setup.hpp"
#include "setupapp/ffsetapp.hpp"
#include "setupapp/records.hpp"
#include "util/vectors.hpp"

namespace {

char file_name[] = "FUZZ.SET";

void one_item(ff_setup_rec setup, training_set_rec, int16_t, f_vector inputs, f_vector targets)
{
    for (int i = 1; i <= setup.no_of_inputs; ++i)
        inputs[i] = 0.5f;
    for (int k = 1; k <= setup.no_of_outputs; ++k)
        targets[k] = 0.5f;
}

void train_one_pass(ff_setup_rec setup)
{
    // No weights are saved: writing up to a million of them would take
    // most of the time of an input, and the weights target covers the
    // writer. The blank name is refused at the save.
    setup.out_weights_file_name[0] = '\0';
    if (!fuzz::local_name(setup.in_weights_file_name, sizeof setup.in_weights_file_name))
        setup.in_weights_from_file = boolean_false;
    weights_rec w = initialize_weights(setup, 1);
    training_set_rec ts{};
    ts.no_of_items = 1;
    if (!setup.in_weights_from_file || read_weights(&w, setup))
        backpropagation_training(setup, w, ts, one_item);
    free_weights(&w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->ext(con::scan::pgdn).ext(con::scan::pgdn).keys("\x1b");
    console->set_patience(1);
    initialize_ff_setup(&g_ff_setup);
    quit_flag = response_quit;
    auto* app = new tffsetapp;
    app->read_setup(file_name);
    app->setup();
    TSetApp::destroy(app);
    train_one_pass(g_ff_setup);
    return 0;
}

// Records as Save Setup Rec writes them: the starting setups of the four
// programs, one with an input weights file to read.
void fuzz_write_seeds()
{
    struct Seed {
        const char* name;
        int16_t n_in, n_hid, n_out;
        bool weights_from_file;
    };
    const Seed seeds[] = {
        {"glyphnet", 100, 16, 5, false},
        {"orbitnet", 2, 12, 2, false},
        {"forecastnet", 5, 10, 1, false},
        {"polenet", 5, 20, 1, true},
    };
    for (const Seed& s : seeds) {
        initialize_ff_setup(&g_ff_setup);
        g_ff_setup.no_of_inputs = s.n_in;
        g_ff_setup.no_of_hidden = s.n_hid;
        g_ff_setup.no_of_outputs = s.n_out;
        g_ff_setup.in_weights_from_file = s.weights_from_file ? boolean_true : boolean_false;
        std::snprintf(g_ff_setup.in_weights_file_name, sizeof g_ff_setup.in_weights_file_name, "%s", "IN.WTS");
        std::snprintf(g_ff_setup.training_file_name, sizeof g_ff_setup.training_file_name, "%s", "T.TRN");
        write_record(file_name, &g_ff_setup, sizeof g_ff_setup);
        fuzz::save_seed(file_name, s.name);
    }
}
