/*
 * Alternates between the setup menus and the command chosen there until the user quits.
 * handle_system runs one session of the application and passes its outcome back through quit_flag;
 * glyphnet_main then carries out the command on the two global records, which keep their values
 * between sessions.
 */
#include "glyphnet/glyphnet.hpp"

#include "ffnet/ffbackpr.hpp"
#include "ffnet/fftrain.hpp"
#include "glyphnet/ffpctr.hpp"
#include "glyphnet/ffpdata.hpp"
#include "glyphnet/ffpedit.hpp"
#include "glyphnet/ffprsetapp.hpp"
#include "glyphnet/ffprun.hpp"
#include "setupapp/notice.hpp"

void handle_system(system_response* response)
{
    auto* app = new tffprsetapp;
    // Preset, so a session that ends without setting another command ends the program.
    quit_flag = response_quit;
    // The response is 0 on the first pass, which loads the defaults: 100 inputs for 10 x 10 cells
    // and 5 outputs for 5 patterns.
    if (*response == 0) {
        g_ff_setup.error_threshold = 0.01f;
        g_ff_setup.no_of_inputs = 100;
        g_ff_setup.no_of_hidden = 16;
        g_ff_setup.no_of_outputs = 5;
        g_ff_setup.sigmoid_output = boolean_true;
        g_pattern_data.no_of_patterns = 5;
        g_pattern_data.no_of_rows = 10;
        g_pattern_data.no_of_cols = 10;
        g_pattern_data.pattern_size = 100;
    }
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int glyphnet_main()
{
    system_response response = 0;
    initialize_ff_setup(&g_ff_setup);
    set_system_name("Pattern Recognition");
    display_startup_message();
    do {
        handle_system(&response);
        switch (response) {
        case response_train: train_network_from_data(g_ff_setup, backpropagation_training); break;
        case response_run: run_pattern_network(g_ff_setup, &g_pattern_data); break;
        case response_create_training_file: create_training_file(g_ff_setup, &g_pattern_data); break;
        case response_edit_data_file: edit_data_file(g_ff_setup, &g_pattern_data); break;
        case response_new_data: create_new_data_file(g_ff_setup, &g_pattern_data); break;
        default: break;
        }
    } while (response != response_quit);
    return 0;
}
