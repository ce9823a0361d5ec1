/*
 * Runs the balancing loop under the fuzzy controller. Each run builds g_fuzzy_system, passes
 * fuzzy_logic_force() to control_system() as the callback and frees the rules afterwards. The
 * callback reads its force step and dead zone from g_brm_setup, not from the setup argument.
 */
#include "polefuzz/flbrmbal.hpp"

#include <cmath>

#include "broom/brmcntr2.hpp"
#include "console/console.hpp"
#include "polefuzz/flbinit.hpp"
#include "util/prcs.hpp"

tbrm_setup_rec g_brm_setup;
fuzzy_system_rec g_fuzzy_system;

float fuzzy_logic_force(broom_state_rec state)
{
    // The order must match the variable numbers used in the rules.
    float inputs[4] = {state.theta, state.theta_dot, state.x, state.x_dot};
    float f = fuzzy_system(inputs, g_fuzzy_system);
    float force_incr = g_brm_setup.system_force_incr;
    // With a tolerance of 0.5, an output of 0.3 gives no force, while 2 and 9 both give the same
    // full step.
    if (std::fabs(f) < g_brm_setup.zero_theta_tolerance)
        return 0.0f;
    if (f > 0.0f)
        return force_incr;
    if (f < 0.0f)
        return -force_incr;
    return 0.0f;
}

void run_fuzzy_logic_controller(tbrm_setup_rec setup)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 5);
    con::put_str("Fuzzy Logic Broom Balancing Controller Program");
    con::goto_xy(1, 7);
    con::put_str("Press any key to start (esc to cancel): ");
    // The whole of an extended key, so its scan code does not answer the
    // balancing loop's own title screen.
    if (wait_key() == 27)
        return;

    init_flbrm_fuzzy_system(&g_fuzzy_system);
    if (!g_fuzzy_system.allocated) {
        con::put_str("\r\nNot enough memory for the fuzzy rules.  Press key: ");
        con::get_key();
        con::restore_text_mode();
        return;
    }
    control_system("Fuzzy Logic Broom Balancer", setup, fuzzy_logic_force);
    // Only after the loop, because the callback reads the rules at each call.
    delete[] g_fuzzy_system.rules;
    g_fuzzy_system.rules = nullptr;
    g_fuzzy_system.allocated = 0;
    con::restore_text_mode();
}
