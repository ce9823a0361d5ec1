// The cart-and-broom game played from the keyboard alone.
#pragma once

#include "broom/brmdyn.hpp"
#include "setup_records/brmsetvr.hpp"

// A controller that never pushes.
float zero_control(broom_state_rec state);
// The keyboard-only game: the opening push and the arrow keys.
void broom_game(tbrm_setup_rec setup);
