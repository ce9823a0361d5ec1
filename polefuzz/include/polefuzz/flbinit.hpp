// The fuzzy system that balances the broom: its regions, rules and membership functions.
#pragma once

#include "polefuzz/flprcs.hpp"

// The broom's fuzzy system. Input variables, in the order of the input
// vector: 0 theta, 1 theta_dot, 2 x, 3 x_dot; regions of each: 0 N (left
// shoulder), 1 Z (closed trapezoid), 2 P (right shoulder).

// Sizes and output values, a fresh rule array (owned: allocated is set), the
// rules and the membership functions. Leaves allocated at 0 and rules null
// when the array cannot be had.
void init_flbrm_fuzzy_system(fuzzy_system_rec* fz);
// Rules 0-8 on theta and theta_dot, 9-17 on x and x_dot.
void init_flbrm_rules(fuzzy_system_rec* fz);
void init_flbrm_mem_fns(fuzzy_system_rec* fz);
