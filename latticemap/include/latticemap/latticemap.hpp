// latticemap's main loop: the notice, then the setup application and lattice runs in turn.
#pragma once

#include "latticemap/slfrec.hpp"
#include "setupapp/setapp.hpp"

// The program's setup record, edited by the setup list and saved as "*.SET".
extern self_org_setup_rec slf_rec;

// One cycle of the windowed setup application; the code of the command
// that ended it goes into *response.
void handle_system(system_response* response);
// The program on an installed console: the notice, then setup application
// and lattice runs in turn until Quit. Returns the exit code.
int latticemap_main();
