/*
 * Fills a fuzzy system record with the rules and membership functions that balance the broom. One
 * block of nine rules covers the angle pair and another the position pair, each rule naming one of
 * five output forces by index. The rule array must be allocated before init_flbrm_rules() writes
 * into it.
 */
#include "polefuzz/flbinit.hpp"

#include <new>

namespace {

enum input_variable : int16_t { theta_var, theta_dot_var, x_var, x_dot_var };
enum region : int16_t { n_region, z_region, p_region };

constexpr int16_t broom_rules = 18;
constexpr int16_t rules_per_pair = 9;

// Output value indices by region of the first and of the second variable.
constexpr int16_t angle_outputs[3][3] = {
    {0, 1, 2},
    {1, 2, 3},
    {2, 3, 4},
};
// Only two corners push: both variables negative give index 4, +10, and both positive give index
// 0, -10. The rest select 0.
constexpr int16_t position_outputs[3][3] = {
    {4, 2, 2},
    {2, 2, 2},
    {2, 2, 0},
};

void fill_rule_block(rule* block, int16_t first_var, const int16_t (&outputs)[3][3])
{
    for (int16_t r1 = 0; r1 < 3; ++r1)
        for (int16_t r2 = 0; r2 < 3; ++r2) {
            // Regions 2 and 1 fill entry 7; in the angle block its output index is 3, a force of
            // 5.
            rule& r = block[3 * r1 + r2];
            r.inp_index[0] = first_var;
            // Relies on each velocity directly following its variable in input_variable.
            r.inp_index[1] = static_cast<int16_t>(first_var + 1);
            r.inp_fuzzy_set[0] = r1;
            r.inp_fuzzy_set[1] = r2;
            r.out_fuzzy_set = outputs[r1][r2];
        }
}

struct variable_shape {
    float n_a, n_b;
    float z_a, z_b, z_c, z_d;
    float p_a, p_b;
};

// Neighbouring regions overlap, so several rules fire together: a theta of -0.05 is N to degree
// 0.5 and Z to about 0.67.
constexpr variable_shape shapes[4] = {
    {-0.1f, 0.0f, -0.1f, -0.025f, 0.025f, 0.1f, 0.0f, 0.1f},   // theta, rad
    {-0.1f, 0.0f, -0.15f, -0.025f, 0.025f, 0.15f, 0.0f, 0.1f}, // theta_dot, rad/s
    {-1.5f, -0.5f, -1.5f, -0.5f, 0.5f, 1.5f, 0.5f, 1.5f},      // x, m
    {-3.0f, 0.0f, -1.5f, -0.5f, 0.5f, 1.5f, 0.0f, 3.0f},       // x_dot, m/s
};

}  // namespace

void init_flbrm_fuzzy_system(fuzzy_system_rec* fz)
{
    fz->no_of_inputs = 2;
    fz->no_of_rules = broom_rules;
    fz->no_of_inp_regions = 3;
    fz->no_of_outputs = 5;
    const float outputs[5] = {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f};
    for (int i = 0; i < 5; ++i)
        fz->output_values[i] = outputs[i];
    // The braces zero the antecedent slots that these two-input rules leave unused.
    fz->rules = new (std::nothrow) rule[broom_rules]{};
    fz->allocated = fz->rules != nullptr;
    if (!fz->rules)
        return;
    init_flbrm_rules(fz);
    init_flbrm_mem_fns(fz);
}

void init_flbrm_rules(fuzzy_system_rec* fz)
{
    fill_rule_block(fz->rules, theta_var, angle_outputs);
    fill_rule_block(fz->rules + rules_per_pair, x_var, position_outputs);
}

void init_flbrm_mem_fns(fuzzy_system_rec* fz)
{
    for (int v = 0; v < 4; ++v) {
        const variable_shape& s = shapes[v];
        // Shoulders use only their first two corners, so the others are passed as 0.
        fz->inp_mem_fns[v][n_region] = init_trapz(s.n_a, s.n_b, 0.0f, 0.0f, left);
        fz->inp_mem_fns[v][z_region] = init_trapz(s.z_a, s.z_b, s.z_c, s.z_d, regular);
        fz->inp_mem_fns[v][p_region] = init_trapz(s.p_a, s.p_b, 0.0f, 0.0f, right);
    }
}
