/*
 * Alternates between the windowed setup application and the command chosen in it. forecastnet_main
 * fills the global records once, then each pass runs handle_system and acts on its response.
 * Settings carry over between passes because the records live outside the application object.
 */
#include "forecastnet/forecastnet.hpp"

#include "ffnet/ffbackpr.hpp"
#include "ffnet/fftrain.hpp"
#include "forecastnet/ffin_training.hpp"
#include "forecastnet/ffinctrn.hpp"
#include "forecastnet/ffinrun.hpp"
#include "forecastnet/ffinsetapp.hpp"
#include "setupapp/notice.hpp"

void handle_system(system_response* response)
{
    auto* app = new tffinsetapp;
    // Set before run, so a session that picks no command ends the program.
    quit_flag = response_quit;
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int forecastnet_main()
{
    system_response response = 0;
    initialize_ff_setup(&g_ff_setup);
    g_ff_setup.no_of_inputs = 5;
    g_ff_setup.no_of_hidden = 10;
    g_ff_setup.no_of_outputs = 1;
    // Has to follow the counts above: it takes 5 inputs and 1 output from them.
    initialize_ffin_training_rec(g_ff_setup, &g_ffin_tr_setup);
    set_system_name("Financial Forecasting");
    display_startup_message();
    do {
        handle_system(&response);
        switch (response) {
        case response_train: train_network_from_data(g_ff_setup, backpropagation_training); break;
        case response_run: run_ffin_network(g_ff_setup); break;
        case response_create_training_file: create_training_file(g_ff_setup, g_ffin_tr_setup); break;
        default: break;
        }
    } while (response != response_quit);
    return 0;
}
