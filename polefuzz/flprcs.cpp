/*
 * Evaluates a fuzzy rule base: trapz() grades each input, the smallest grade weights its rule, and
 * the result is the weighted average of the rules' output values.
 */
#include "polefuzz/flprcs.hpp"

#include <cmath>

#include "console/console.hpp"

// The shoulder types use only x1 and x2. Falling edges get a negative slope: left with 1 and 3
// gives 1 / (1 - 3) = -0.5, so trapz() at 2 returns (2 - 3) * -0.5 = 0.5.
trapezoid init_trapz(float x1, float x2, float x3, float x4, trapz_type typ)
{
    trapezoid t{};
    t.a = x1;
    t.b = x2;
    t.c = x3;
    t.d = x4;
    t.tp = typ;
    switch (typ) {
    case regular:
        t.l_slope = 1.0f / (t.b - t.a);
        t.r_slope = 1.0f / (t.c - t.d);
        break;
    case left:
        t.l_slope = 0.0f;
        t.r_slope = 1.0f / (t.a - t.b);
        break;
    case right:
        t.l_slope = 1.0f / (t.b - t.a);
        t.r_slope = 0.0f;
        break;
    }
    return t;
}

float trapz(float x, trapezoid trz)
{
    switch (trz.tp) {
    case left:
        if (x <= trz.a)
            return 1.0f;
        if (x >= trz.b)
            return 0.0f;
        return (x - trz.b) * trz.r_slope;
    case right:
        if (x <= trz.a)
            return 0.0f;
        if (x >= trz.b)
            return 1.0f;
        return (x - trz.a) * trz.l_slope;
    case regular:
        if (x <= trz.a || x >= trz.d)
            return 0.0f;
        if (x >= trz.b && x <= trz.c)
            return 1.0f;
        if (x < trz.b)
            return (x - trz.a) * trz.l_slope;
        if (x > trz.c)
            return (x - trz.d) * trz.r_slope;
        return 0.0f;  // NaN: none of the ranges holds
    }
    return 0.0f;
}

// Reads values[0] unconditionally, so there must be at least one value.
float min_of(const float* values, int16_t no_of_inps)
{
    float smallest = values[0];
    for (int i = 1; i < no_of_inps; ++i)
        if (values[i] < smallest)
            smallest = values[i];
    return smallest;
}

float fuzzy_system(const float* inputs, fuzzy_system_rec fz)
{
    float m_values[max_fuzzy_inputs];
    float sum1 = 0.0f;
    float sum2 = 0.0f;
    for (int i = 0; i < fz.no_of_rules; ++i) {
        const rule& r = fz.rules[i];
        for (int j = 0; j < fz.no_of_inputs; ++j) {
            // A rule names the variables it reads, so rules on different inputs can share one
            // system.
            int variable_index = r.inp_index[j];
            int fuzzy_set = r.inp_fuzzy_set[j];
            m_values[j] = trapz(inputs[variable_index], fz.inp_mem_fns[variable_index][fuzzy_set]);
        }
        float weight = min_of(m_values, fz.no_of_inputs);
        // Weights 0.25 and 0.75 on outputs -10 and 10 give sums 5 and 1, hence a result of 5.
        sum1 = fz.output_values[r.out_fuzzy_set] * weight + sum1;
        sum2 = weight + sum2;
    }
    // No rule applies to these inputs, so there is no average to form and the program ends.
    if (std::fabs(sum2) < 1e-6f) {
        con::printf("\r\nFLPRCS Error: Sum2 in fuzzy_system is 0.  Press key: ");
        con::get_key();
        con::fatal_exit(1);
    }
    return sum1 / sum2;
}

void free_fuzzy_rules(fuzzy_system_rec* fz)
{
    if (fz->allocated)
        delete[] fz->rules;
    // Makes a second call harmless. The rules pointer keeps its old value, so test allocated
    // instead.
    fz->allocated = 0;
}
