// polefuzz's main loop: the notice, then the setup application and computations in turn.
#pragma once

#include "setupapp/setapp.hpp"

// One cycle of the windowed setup application; the code of the command
// that ended it goes into *response.
void handle_system(system_response* response);
// The program on an installed console: the notice, then setup application
// and computations in turn until Quit. Returns the exit code.
int polefuzz_main();
