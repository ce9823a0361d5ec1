// forecastnet's main loop: the setup application and the chosen command in turn.
#pragma once

#include "setupapp/setapp.hpp"

// One cycle of the windowed application; the code of the command that
// ended it comes back in *response.
void handle_system(system_response* response);
// The program: alternates between the application and the command it
// chose until Quit. Returns 0.
int forecastnet_main();
