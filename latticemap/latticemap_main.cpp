/*
 * Alternates between the setup application and lattice runs, which share slf_rec, until the
 * application ends with Quit.
 */
#include "latticemap/latticemap.hpp"

#include "latticemap/slfgraph.hpp"
#include "latticemap/slfsetapp.hpp"
#include "setupapp/notice.hpp"

self_org_setup_rec slf_rec;

void handle_system(system_response* response)
{
    auto* app = new tslfsetapp;
    // Set only after construction, since the constructor tests quit_flag for 0 to decide on the
    // About dialog.
    quit_flag = response_quit;
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
}

int latticemap_main()
{
    system_response response = 0;
    initialize_self_org_setup(&slf_rec);
    set_system_name("Self Organizing Graphic Network");
    display_startup_message();
    do {
        handle_system(&response);
        if (response == response_run)
            self_org_learning(slf_rec);
    } while (response != response_quit);
    return 0;
}
