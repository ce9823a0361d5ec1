// polefuzz's setup record: Open Setup Rec's read_setup on the fuzzed
// record, the SETUP PARAMETERS list drawn over it, then one game of the
// fuzzy controller with it on the headless graphics, until the broom falls
// or a look for a key finds Esc; "n" declines the next game.
#include <cstddef>
#include <cstdint>

#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "graphics/headless.hpp"
#include "polefuzz/flbrmbal.hpp"
#include "polefuzz/flbsetapp.hpp"
#include "setup_records/brmsetvr.hpp"
#include "setupapp/records.hpp"

namespace {

char file_name[] = "FUZZ.SET";
constexpr int game_steps = 50;  // looks for a key before Esc is found

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->keys("\x1b");
    console->set_answer('n', 0);
    console->set_patience(game_steps);
    gfx::use_headless();
    initialize_brm_setup(&g_brm_setup);
    g_brm_setup.zero_theta_tolerance = 0.5f;
    quit_flag = response_quit;
    auto* app = new tflbsetapp;
    app->read_setup(file_name);
    app->setup();
    TSetApp::destroy(app);
    run_fuzzy_logic_controller(g_brm_setup);
    return 0;
}

// Records as Save Setup Rec writes them: polefuzz's defaults and a broom
// pushed hard.
void fuzz_write_seeds()
{
    initialize_brm_setup(&g_brm_setup);
    g_brm_setup.zero_theta_tolerance = 0.5f;
    write_record(file_name, &g_brm_setup, sizeof g_brm_setup);
    fuzz::save_seed(file_name, "defaults");
    g_brm_setup.random_force = 10.0f;
    g_brm_setup.system_force_incr = 0.5f;
    write_record(file_name, &g_brm_setup, sizeof g_brm_setup);
    fuzz::save_seed(file_name, "hard_push");
}
