/*
 * Runs the setup application and the chosen network command or game in turn, passing the command
 * through quit_flag. Both setup records are global, so edits last from one cycle to the next.
 */
#include "polenet/polenet.hpp"

#include "broom/brmgame.hpp"
#include "setup_records/brmsetvr.hpp"
#include "polenet/ffbrmctr.hpp"
#include "polenet/ffbrmrun.hpp"
#include "polenet/ffbrmsetapp.hpp"
#include "polenet/ffbrmtrn.hpp"
#include "setupapp/notice.hpp"

void handle_system(system_response* response)
{
    auto* app = new tffbrmsetapp;
    quit_flag = response_quit;
    // The response is 0 on the first cycle, when the zero node counts become 5, 20 and 1. Later
    // cycles with a nonzero response keep the user's edits.
    if (*response == 0) {
        g_ff_setup.shuffle = boolean_false;
        g_ff_setup.no_of_inputs = 5;
        g_ff_setup.no_of_hidden = 20;
        g_ff_setup.no_of_outputs = 1;
        g_ff_setup.sigmoid_output = boolean_true;
    }
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int polenet_main()
{
    system_response response = 0;
    // Both records need their defaults before the first application is built on them.
    initialize_ff_setup(&g_ff_setup);
    initialize_brm_setup(&g_brm_setup);
    set_system_name("Broom Balancing");
    display_startup_message();
    do {
        handle_system(&response);
        switch (response) {
        case response_train: train_look_ahead_network(g_ff_setup); break;
        case response_run: run_ff_controller(g_ff_setup); break;
        case response_create_training_file: create_training_file(g_ff_setup); break;
        case response_special: broom_game(g_brm_setup); break;
        default: break;
        }
    } while (response != response_quit);
    return 0;
}
