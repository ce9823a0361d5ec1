// latticemap's setup record: Open Setup Rec's read_setup on the fuzzed
// record, the SETUP PARAMETERS list drawn over it, then the lattice run
// from it on the headless graphics until a look for a key finds one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "graphics/headless.hpp"
#include "latticemap/latticemap.hpp"
#include "latticemap/slfgraph.hpp"
#include "latticemap/slfrec.hpp"
#include "latticemap/slfsetapp.hpp"
#include "setupapp/records.hpp"

namespace {

char file_name[] = "FUZZ.SET";
constexpr int learning_steps = 5;  // looks for a key before one is found

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->ext(con::scan::pgdn).keys("\x1b");
    console->set_patience(learning_steps);
    gfx::use_headless();
    initialize_self_org_setup(&slf_rec);
    quit_flag = response_quit;
    auto* app = new tslfsetapp;
    app->read_setup(file_name);
    app->setup();
    TSetApp::destroy(app);
    self_org_learning(slf_rec);
    return 0;
}

// Records as Save Setup Rec writes them: the defaults and the Henon map
// on a small lattice.
void fuzz_write_seeds()
{
    initialize_self_org_setup(&slf_rec);
    write_record(file_name, &slf_rec, sizeof slf_rec);
    fuzz::save_seed(file_name, "uniform");
    slf_rec.dynam_system = 1;
    std::memcpy(slf_rec.dynam_descr, dyn_descr[1], dyn_descr_size);
    slf_rec.lattice_rows = 4;
    slf_rec.lattice_cols = 6;
    slf_rec.graph_frequency = 1;
    slf_rec.iteration_interval = 5;
    write_record(file_name, &slf_rec, sizeof slf_rec);
    fuzz::save_seed(file_name, "henon");
}
