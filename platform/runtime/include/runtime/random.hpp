// The run-time pseudo-random generator: seeding, and draws from 0 to 32767.
#pragma once
#include <cstdint>

// The run-time pseudo-random generator: a 32-bit linear congruential state,
// results are bits 16 to 30 of the new state (0 .. 32767). The state starts
// at 1, as if seeded with 1, so a run that seeds nothing repeats.
namespace rt {

constexpr int rand_max = 32767;

void srand(uint32_t seed);
int rand();

// The raw state, for tests that check a sequence.
uint32_t rand_state();

}  // namespace rt
