/*
 * Steps a single 32-bit state, relying on unsigned arithmetic to wrap modulo 2^32. From state 1
 * the next state is 22695478, so the first result is 346.
 */
#include "runtime/random.hpp"

namespace rt {
namespace {
uint32_t state = 1;
}

void srand(uint32_t seed) { state = seed; }

int rand()
{
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

uint32_t rand_state() { return state; }

}  // namespace rt
