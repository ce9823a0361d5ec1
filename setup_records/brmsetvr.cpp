/*
 * Gives the broom setup record its starting forces and dead zone.
 */
#include "setup_records/brmsetvr.hpp"

void initialize_brm_setup(tbrm_setup_rec* rec)
{
    rec->random_force = 5.0f;
    rec->system_force_incr = 3.0f;
    rec->user_force_incr = 5.0f;
    rec->zero_theta_tolerance = 0.05f;
}
