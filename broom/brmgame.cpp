/*
 * Plays the broom game with a controller that applies no force.
 */
#include "broom/brmgame.hpp"

#include "broom/brmcntr2.hpp"

float zero_control(broom_state_rec) { return 0.0f; }

void broom_game(tbrm_setup_rec setup) { control_system("'Broom Balance'", setup, zero_control); }
