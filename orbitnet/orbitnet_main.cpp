/*
 * Runs the program as a loop of two alternating phases. handle_system shows the setup application
 * and returns the command that ended it; orbitnet_main then carries that command out with the
 * global setups. The setups live outside the application object, so edits survive from one cycle
 * to the next.
 */
#include "orbitnet/orbitnet.hpp"

#include "ffnet/ffbackpr.hpp"
#include "ffnet/fftrain.hpp"
#include "orbitnet/dyncreat.hpp"
#include "orbitnet/dynamrun.hpp"
#include "orbitnet/dynffrun.hpp"
#include "orbitnet/dynsetapp.hpp"
#include "setupapp/notice.hpp"

weights_rec g_system_weights;

void handle_system(system_response* response)
{
    auto* app = new tdynsetapp;
    // Preset so that an application that ends without choosing a command ends the loop too.
    quit_flag = response_quit;
    if (*response == 0) {
        // norm_out_range keeps its initial value: only editing Norm Out Min
        // recomputes it.
        g_ff_setup.error_threshold = 0.001f;
        g_ff_setup.no_of_inputs = 2;
        g_ff_setup.no_of_hidden = 12;
        g_ff_setup.no_of_outputs = 2;
        g_ff_setup.sigmoid_output = boolean_true;
        g_ff_setup.norm_out_min = 0.1f;
    }
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int orbitnet_main()
{
    system_response response = 0;
    // Both records must be filled before the first handle_system, whose application builds its
    // list over g_dyn_setup.
    initialize_ff_setup(&g_ff_setup);
    initialize_dyn_setup(&g_dyn_setup);
    set_system_name("Dynamical System");
    display_startup_message();
    do {
        handle_system(&response);
        switch (response) {
        case response_train: train_network_from_data(g_ff_setup, backpropagation_training); break;
        case response_run: run_dynamic_network(g_ff_setup, g_dyn_setup); break;
        case response_create_training_file: create_training_file(g_ff_setup, g_dyn_setup); break;
        case response_special: run_dynam_sys(g_dyn_setup); break;
        default: break;
        }
    } while (response != response_quit);
    return 0;
}
