// Balancing the broom with the fuzzy controller: its force and the Run command.
#pragma once

#include "broom/brmdyn.hpp"
#include "setup_records/brmsetvr.hpp"
#include "polefuzz/flprcs.hpp"

// The program's setup record, edited by the setup list and saved as "*.SET".
extern tbrm_setup_rec g_brm_setup;
// Built at the start of every fuzzy run; its rules are released at its end.
extern fuzzy_system_rec g_fuzzy_system;

// The balancing loop's controller: the full system force in the direction
// of the fuzzy output, or 0 inside the dead zone zero_theta_tolerance.
float fuzzy_logic_force(broom_state_rec state);
// The Run command: a prompt, then games under the fuzzy controller.
void run_fuzzy_logic_controller(tbrm_setup_rec setup);
