// Cart-and-broom games in graphics, steered by the arrow keys or by a controller function.
#pragma once

#include "broom/brmdyn.hpp"
#include "setup_records/brmsetvr.hpp"

// The force in newtons for the next step; applied as it is, unclamped.
using controller_fn = float (*)(broom_state_rec state);

// Games of cart and broom in graphics until the user declines another one:
// title screen with the setup values, optional log to BROOM.DAT in the
// current directory, a random opening push, then per step the user's arrow
// keys or else the controller. Esc at the title screen returns at once; on
// return the screen is in text mode. A graphics failure ends the program.
void control_system(const char* title, tbrm_setup_rec setup, controller_fn controller);
