// A tiny network program for the end-to-end test of the setup application:
// the main loop of the programs with no computations behind the codes.
#include <cstdio>
#include <cstring>
#include <memory>

#include "console/backend.hpp"
#include "console/terminal.hpp"
#include "setupapp/ffsetapp.hpp"
#include "setupapp/notice.hpp"

namespace {

system_response handle_system(system_response* response)
{
    auto* app = new tffsetapp;
    quit_flag = 10;
    app->run();
    TSetApp::destroy(app);
    *response = quit_flag;
    return *response;
}

}  // namespace

int main()
{
    auto backend = con::make_terminal_backend();
    if (!backend) {
        std::fprintf(stderr, "setup_app_probe: no usable terminal\n");
        return 2;
    }
    con::Session session(std::move(backend));
    system_response response = 0;
    initialize_ff_setup(&g_ff_setup);
    std::strcpy(system_name, "Test System");
    display_startup_message();
    do {
        handle_system(&response);
    } while (response != response_quit);
    return 0;
}
