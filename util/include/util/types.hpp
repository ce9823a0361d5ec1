// The 16-bit yes/no flag of the setup records.
#pragma once
#include <cstdint>

// The 16-bit yes/no flag of the setup records: 0 false, any other value true.
using boolean = int16_t;

constexpr boolean boolean_true = 1;
constexpr boolean boolean_false = 0;
