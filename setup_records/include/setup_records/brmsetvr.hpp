// The broom setup record: the pushes and dead zone of games and controllers.
#pragma once
#include <cstddef>

// The broom setup record; its 16 bytes are also polefuzz's "*.SET" file
// (little-endian IEEE-754 singles, no header, no padding).
#pragma pack(push, 1)
struct tbrm_setup_rec {
    float random_force;          // newtons, opening push; its sign is random
    float system_force_incr;     // newtons, the controllers' push
    float user_force_incr;       // newtons, one arrow-key push
    float zero_theta_tolerance;  // dead zone of the controllers' output
};
#pragma pack(pop)

static_assert(sizeof(tbrm_setup_rec) == 16);
static_assert(offsetof(tbrm_setup_rec, random_force) == 0);
static_assert(offsetof(tbrm_setup_rec, system_force_incr) == 4);
static_assert(offsetof(tbrm_setup_rec, user_force_incr) == 8);
static_assert(offsetof(tbrm_setup_rec, zero_theta_tolerance) == 12);

// 5.0, 3.0, 5.0, 0.05.
void initialize_brm_setup(tbrm_setup_rec* rec);
