// orbitnet's dynamical-system record: Open Training Rec's
// read_training_setup on the fuzzed record, its list drawn, then Create
// Training File from it and the training file read back and normalised, as
// Train Network does.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ffnet/trnprocs.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "orbitnet/dynamsys.hpp"
#include "orbitnet/dyncreat.hpp"
#include "orbitnet/dynsetapp.hpp"
#include "setupapp/records.hpp"

namespace {

char file_name[] = "FUZZ.TRC";
constexpr const char* training_name = "FUZZ.TRN";

// orbitnet's network: 2 inputs, 12 hidden nodes, 2 outputs.
void orbitnet_setup()
{
    initialize_ff_setup(&g_ff_setup);
    g_ff_setup.no_of_inputs = 2;
    g_ff_setup.no_of_hidden = 12;
    g_ff_setup.no_of_outputs = 2;
    g_ff_setup.norm_out_min = 0.1f;
    std::snprintf(g_ff_setup.training_file_name, sizeof g_ff_setup.training_file_name, "%s", training_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->ext(con::scan::pgdn).ext(con::scan::pgdn).keys("\x1b");
    orbitnet_setup();
    initialize_dyn_setup(&g_dyn_setup);
    quit_flag = response_quit;
    auto* app = new tdynsetapp;
    app->read_training_setup(file_name);
    app->training_setup();
    TSetApp::destroy(app);

    create_training_file(g_ff_setup, g_dyn_setup);
    fuzz::read_back_training(training_name, 2, 2, g_ff_setup);
    return 0;
}

// Records as Save Training Rec writes them: the Henon defaults and the
// Ikeda map.
void fuzz_write_seeds()
{
    initialize_dyn_setup(&g_dyn_setup);
    write_record(file_name, &g_dyn_setup, sizeof g_dyn_setup);
    fuzz::save_seed(file_name, "henon");
    g_dyn_setup.dynam_system = dyn_ikeda;
    std::snprintf(g_dyn_setup.dynam_descr, sizeof g_dyn_setup.dynam_descr, "%s", dyn_descr[dyn_ikeda]);
    g_dyn_setup.no_of_items = 50;
    write_record(file_name, &g_dyn_setup, sizeof g_dyn_setup);
    fuzz::save_seed(file_name, "ikeda");
}
