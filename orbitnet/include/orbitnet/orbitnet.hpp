// orbitnet's main loop: the setup application and the chosen command in turn.
#pragma once

#include "ffnet/ffwts.hpp"
#include "setupapp/setapp.hpp"

// The weights of a network run; empty between runs.
extern weights_rec g_system_weights;

// One cycle of the windowed application; the code of the command that
// ended it comes back in *response. The first cycle (*response 0) stores
// orbitnet's start values of the network setup.
void handle_system(system_response* response);
// The program: alternates between the application and the command it
// chose until Quit. Returns 0.
int orbitnet_main();
