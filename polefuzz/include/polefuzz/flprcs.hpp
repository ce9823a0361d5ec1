// A fuzzy-inference engine: trapezoidal memberships, min-combined rules, weighted outputs.
#pragma once
#include <cstdint>

// A small fuzzy-inference engine: trapezoidal membership functions, rules
// whose antecedents combine by their minimum degree, and an output that is
// the average of constant output values weighted by the rule strengths.

enum trapz_type : int16_t {
    regular = 0,  // closed trapezoid a..b..c..d
    left = 1,     // left shoulder: 1 up to a, 0 from b on
    right = 2,    // right shoulder: 0 up to a, 1 from b on
};

struct trapezoid {
    trapz_type tp;
    float a, b, c, d;  // corners in increasing order; shoulders use a and b
    float l_slope;     // of the rising edge; 0 for a left shoulder
    float r_slope;     // of the falling edge (negative); 0 for a right shoulder
};

constexpr int max_fuzzy_inputs = 5;
constexpr int max_fuzzy_regions = 3;
constexpr int max_fuzzy_outputs = 8;

struct rule {
    int16_t inp_index[max_fuzzy_inputs];      // input variable of each antecedent
    int16_t inp_fuzzy_set[max_fuzzy_inputs];  // region of that variable it asks for
    int16_t out_fuzzy_set;                    // index into output_values
};

struct fuzzy_system_rec {
    int16_t allocated;  // nonzero when the record owns rules
    trapezoid inp_mem_fns[max_fuzzy_inputs][max_fuzzy_regions];
    rule* rules;
    int16_t no_of_inputs;       // antecedents of every rule
    int16_t no_of_inp_regions;  // informational
    int16_t no_of_rules;
    int16_t no_of_outputs;      // informational
    float output_values[max_fuzzy_outputs];
};

// Corners must be distinct where a slope divides by their difference.
trapezoid init_trapz(float x1, float x2, float x3, float x4, trapz_type typ);
// Membership degree of x, 0..1; 0 for an unknown shape.
float trapz(float x, trapezoid trz);
// The smallest of the first no_of_inps values (values[0] when fewer than 2).
float min_of(const float* values, int16_t no_of_inps);
// The weighted average of the rules' output values. No rule firing at all
// is fatal: a message, a key, exit code 1.
float fuzzy_system(const float* inputs, fuzzy_system_rec fz);
// Releases the rules when the record owns them and clears allocated.
void free_fuzzy_rules(fuzzy_system_rec* fz);
