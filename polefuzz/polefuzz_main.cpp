/*
 * Alternates between the setup application and the command chosen in it. Each cycle the
 * application leaves its closing command in the shared quit_flag, and the loop acts on the copy
 * until that is Quit.
 */
#include "polefuzz/polefuzz.hpp"

#include "broom/brmgame.hpp"
#include "setup_records/brmsetvr.hpp"
#include "polefuzz/flbrmbal.hpp"
#include "polefuzz/flbsetapp.hpp"
#include "setupapp/notice.hpp"

void handle_system(system_response* response)
{
    auto* app = new tflbsetapp;
    // Preset, so an application that ends without choosing a command counts as Quit.
    quit_flag = response_quit;
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int polefuzz_main()
{
    system_response response = 0;
    initialize_brm_setup(&g_brm_setup);
    // Must follow the initialization, which stores 0.05 here.
    g_brm_setup.zero_theta_tolerance = 0.5f;
    set_system_name("Fuzzy Logic Broom Balancer");
    display_startup_message();
    do {
        handle_system(&response);
        switch (response) {
        case response_run:
            run_fuzzy_logic_controller(g_brm_setup);
            break;
        case response_special:
            broom_game(g_brm_setup);
            break;
        default:
            break;
        }
    } while (response != response_quit);
    return 0;
}
