/*
 * Scales broom states and forces into the range the network expects as input. load_max_min_data()
 * reads the bounds from the training file and stores one factor per quantity in globals, which
 * get_network_input() then uses. It must therefore have returned 1 before any scaling is done, and
 * the minimum state passed later must be the one it filled in. get_random_broom_state() draws
 * states within such bounds.
 */
#include "polenet/ffbrmprc.hpp"

#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "util/prcs.hpp"

broom_state_rec g_min_state;
broom_state_rec g_max_state;

// Each factor is 1 / (maximum - minimum), so a value less its minimum, times the factor, runs from
// 0 to 1.
float x_factor;
float x_dot_factor;
float theta_factor;
float theta_dot_factor;
float force_factor;

namespace {

constexpr double min_range = 1.0e-6;  // smallest velocity range that scales
constexpr int bound_inputs = 5;       // state and force

int16_t range_problem(const char* message)
{
    con::put_str(message);
    wait_key();
    // Returns the loader's failure code, so the loader can report and leave in one statement.
    return 0;
}

float value_between(float low, float high) { return low + frand() * (high - low); }

}  // namespace

int16_t load_max_min_data(ff_setup_rec setup, broom_state_rec* min_state, broom_state_rec* max_state,
                          training_set_rec* ts)
{
    constexpr const char* x_dot_message = "\r\n\nProblem with x_dot data.  Press key to continue: ";
    constexpr const char* theta_dot_message = "\r\n\nProblem with theta_dot data.  Press key to continue: ";
    if (!process_training_file(setup.training_file_name, setup.no_of_inputs, setup.no_of_outputs, ts))
        return 0;
    // A file of fewer inputs has no velocity lines to read.
    if (setup.no_of_inputs < 2)
        return range_problem(x_dot_message);
    if (setup.no_of_inputs < 4)
        return range_problem(theta_dot_message);

    *min_state = {x_pos_min, ts->in_min[2], theta_low_lim, ts->in_min[4]};
    *max_state = {x_pos_max, ts->in_max[2], theta_up_lim, ts->in_max[4]};
    x_factor = 1.0f / (max_state->x - min_state->x);
    const float x_dot_range = max_state->x_dot - min_state->x_dot;
    // Written as a negated >= so that a NaN range is refused along with one that is zero, tiny or
    // negative. By now min_state, max_state and x_factor have changed, so a result of 0 means none
    // of them should be used.
    if (!(static_cast<double>(x_dot_range) >= min_range))
        return range_problem(x_dot_message);
    x_dot_factor = 1.0f / x_dot_range;
    theta_factor = 1.0f / (max_state->theta - min_state->theta);
    const float theta_dot_range = max_state->theta_dot - min_state->theta_dot;
    if (!(static_cast<double>(theta_dot_range) >= min_range))
        return range_problem(theta_dot_message);
    theta_dot_factor = 1.0f / theta_dot_range;
    // Force runs from -force_mag to force_mag, a range of twice its magnitude.
    force_factor = 1.0f / (2.0f * force_mag);
    return 1;
}

broom_state_rec get_random_broom_state(broom_state_rec max_state, broom_state_rec min_state)
{
    // The maximum state is the first parameter, the reverse of the loader's order; swapped
    // arguments compile but only exchange the ends of each range.
    broom_state_rec s;
    s.x = value_between(min_state.x, max_state.x);
    s.x_dot = value_between(min_state.x_dot, max_state.x_dot);
    s.theta = value_between(min_state.theta, max_state.theta);
    s.theta_dot = value_between(min_state.theta_dot, max_state.theta_dot);
    return s;
}

void get_network_input(ff_setup_rec setup, float force, broom_state_rec state, broom_state_rec min_state,
                       f_vector inputs)
{
    // With a minimum of 0.1 and a range of 0.8, zero force scales to 0.5 * 0.8 + 0.1 = 0.5.
    const float lo = setup.norm_in_min;
    const float rg = setup.norm_in_range;
    const float scaled[bound_inputs] = {
        (state.x - min_state.x) * x_factor * rg + lo,
        (state.x_dot - min_state.x_dot) * x_dot_factor * rg + lo,
        (state.theta - min_state.theta) * theta_factor * rg + lo,
        (state.theta_dot - min_state.theta_dot) * theta_dot_factor * rg + lo,
        (force + force_mag) * force_factor * rg + lo,
    };
    const float hi = lo + rg;
    // The vector has room for the setup's inputs only; inputs past the five
    // carry nothing and sit at the bottom of the range.
    const int n_in = setup.no_of_inputs;
    for (int i = 1; i <= n_in; ++i) {
        float v = i <= bound_inputs ? scaled[i - 1] : lo;
        // Velocities can exceed bounds that were measured on a limited sample, so the result is
        // clamped to the range.
        if (v > hi)
            v = hi;
        if (v < lo)
            v = lo;
        inputs[i] = v;
    }
}
