// glyphnet's main loop: the setup application and the chosen command in turn.
#pragma once

#include "setupapp/setapp.hpp"

// One cycle of the windowed application; the code of the command that
// ended it comes back in *response. The first cycle (*response 0) stores
// glyphnet's start values.
void handle_system(system_response* response);
// The program: alternates between the application and the command it
// chose until Quit. Returns 0.
int glyphnet_main();
