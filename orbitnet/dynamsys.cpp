/*
 * Evaluates one step of the Henon or Ikeda map and prints the parameters of the selected one. The
 * step takes its parameters from g_dyn_setup, which lets dyn_f be passed around as a plain
 * function of a point, while the display works from the record it is given. Both treat a system
 * number other than dyn_ikeda as Henon. The defaults cover the parameters of both maps, whichever
 * is selected.
 */
#include "orbitnet/dynamsys.hpp"

#include <cmath>
#include <cstring>

#include "console/console.hpp"

// Blanks pad each name to seven characters, so with the terminator it fills its 8 bytes.
const char dyn_descr[2][8] = {"Henon  ", "Ikeda  "};

dyn_setup_rec g_dyn_setup;

void initialize_dyn_setup(dyn_setup_rec* rec)
{
    // Starts zeroed, so a field not set below reaches the caller as 0.
    dyn_setup_rec r{};
    r.dynam_system = dyn_henon;
    std::memcpy(r.dynam_descr, dyn_descr[dyn_henon], sizeof r.dynam_descr);
    r.param_a = 1.4f;
    r.param_b = 0.3f;
    r.param_alpha = 5.5f;
    r.param_gamma = 0.85f;
    r.param_kappa = 0.4f;
    r.param_r = 0.9f;
    r.no_of_items = 400;
    r.graph.x_min = -1.0f;
    r.graph.x_max = 1.0f;
    r.graph.y_min = -1.0f;
    r.graph.y_max = 1.0f;
    r.graph.graph_mode = 2;
    r.graph.scale_from_data = boolean_true;
    r.graph.label_axes = boolean_true;
    r.graph.x_label = 'X';
    r.graph.y_label = 'Y';
    r.graph.line_color = 11;
    r.graph.text_color = 14;
    r.graph.background_color = 1;
    std::memcpy(rec, &r, sizeof r);
}

// The orbit values depend on the rounding: double arithmetic on the float
// inputs, rounded to float only where stored.
void dyn_f(float x, float y, float* x_next, float* y_next)
{
    const dyn_setup_rec& p = g_dyn_setup;
    const double xd = x;
    const double yd = y;
    if (p.dynam_system != dyn_ikeda) {
        // With a = 1.4 and b = 0.3, the point (0, 0) moves to (1, 0) and then to (-0.4, 0.3).
        const double a = p.param_a;
        const double b = p.param_b;
        *x_next = static_cast<float>((yd + 1.0) - (a * xd) * xd);
        *y_next = static_cast<float>(b * xd);
        return;
    }
    const double alpha = p.param_alpha;
    const double gamma = p.param_gamma;
    const double kappa = p.param_kappa;
    const double r = p.param_r;
    // At least 1 for finite coordinates, so the division below cannot be by zero.
    const double d = (xd * xd + 1.0) + yd * yd;
    // The angle, its cosine and its sine are each rounded to float before the rotation; keeping
    // them in double could send the orbit to different values.
    const float t = static_cast<float>(kappa - alpha / d);
    const double c = static_cast<float>(std::cos(static_cast<double>(t)));
    const double s = static_cast<float>(std::sin(static_cast<double>(t)));
    *x_next = static_cast<float>((xd * c - yd * s) * r + gamma);
    *y_next = static_cast<float>((yd * c + xd * s) * r);
}

// Leaves *row two below the last parameter, ready for the caller's next line: a starting row of 3
// becomes 10 for Henon and 12 for Ikeda.
void display_dyn_param(dyn_setup_rec r, int* row)
{
    const int r0 = *row;
    if (r.dynam_system != dyn_ikeda) {
        con::goto_xy(1, r0 + 2);
        con::put_str("Henon System has been selected.");
        con::goto_xy(1, r0 + 4);
        con::printf("\rParameter A: %6.4f", static_cast<double>(r.param_a));
        con::goto_xy(1, r0 + 5);
        con::printf("\rParameter B: %6.4f", static_cast<double>(r.param_b));
        *row = r0 + 7;
        return;
    }
    con::goto_xy(1, r0 + 2);
    con::put_str("Ikeda System has been selected.");
    con::goto_xy(1, r0 + 4);
    con::printf("\rParameter Alpha: %6.4f", static_cast<double>(r.param_alpha));
    con::goto_xy(1, r0 + 5);
    con::printf("\rParameter Gamma: %6.4f", static_cast<double>(r.param_gamma));
    con::goto_xy(1, r0 + 6);
    con::printf("\rParameter Kappa: %6.4f", static_cast<double>(r.param_kappa));
    con::goto_xy(1, r0 + 7);
    con::printf("\rParameter R: %6.4f", static_cast<double>(r.param_r));
    *row = r0 + 9;
}
