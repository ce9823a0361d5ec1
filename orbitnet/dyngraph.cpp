/*
 * Plots the orbit of a planar map in two passes, both starting at (0, 0). The first runs a fixed
 * number of steps, gives up on a map that diverges and gathers the box that may become the window.
 * The second draws point after point until a key or the limit stops it.
 */
#include "orbitnet/dyngraph.hpp"

#include <cmath>

#include "console/console.hpp"
#include "graphics/graphics.hpp"
#include "util/prcs.hpp"

const int16_t orbit_colors[orbit_color_count] = {14, 2, 3, 4, 5, 7, 10, 9, 11, 12, 13, 15};

namespace {

// NaN counts as outside: an orbit that has lost its numbers has diverged.
bool beyond_limit(float x, float y) { return !(std::fabs(x) <= divergence_limit && std::fabs(y) <= divergence_limit); }
bool reached_limit(float x, float y) { return !(std::fabs(x) < divergence_limit && std::fabs(y) < divergence_limit); }

int16_t point_color(uint32_t n, int16_t background)
{
    int k = static_cast<int>((n / colour_period) % orbit_color_count);
    // The table's colours are distinct, so one step away is enough: with background 14, point 500
    // has k = 0 and gets colour 2 instead.
    if (orbit_colors[k] == background)
        k = (k + 1) % orbit_color_count;
    return orbit_colors[k];
}

}  // namespace

void graph_dynamical_system(graph_setup_rec* g, dyn_map_fn map)
{
    float x = 0.0f;
    float y = 0.0f;
    float x_next = 0.0f;
    float y_next = 0.0f;
    map(x, y, &x_next, &y_next);
    // The box starts from the first image, not from (0, 0); x and y are not advanced, so the loop
    // below repeats that step.
    xy_range range{x_next, x_next, y_next, y_next};

    con::clear();
    con::goto_xy(1, 5);
    con::put_str("Determining max-min values...");
    for (int i = 0; i < prepass_steps; ++i) {
        map(x, y, &x_next, &y_next);
        if (beyond_limit(x_next, y_next)) {
            con::goto_xy(1, 7);
            con::put_str("This system diverges.  Press key to cancel: ");
            wait_key();
            return;
        }
        range.take_in(x_next, y_next);
        x = x_next;
        y = y_next;
    }
    if (g->scale_from_data)
        range.set_window(*g);

    // Copied only after set_window, so that the plot uses the scaled window.
    const graph_setup_rec window = *g;
    if (!graph_setup(window))
        return;
    draw_border(window);
    if (window.label_axes)
        graph_x_y_labels(window);

    uint32_t n = 0;
    for (;;) {
        if (con::key_waiting())
            break;
        ++n;
        map(x, y, &x_next, &y_next);
        if (!std::isnan(x_next) && !std::isnan(y_next))
            xy_to_screen(x_next, y_next, point_color(n, window.background_color));
        graph_iter(window, n);
        x = x_next;
        y = y_next;
        // A NaN point is not drawn, but it also counts as reached and ends the loop here.
        if (reached_limit(x, y))
            break;
    }
    wait_key();
    gfx::out_text_xy(gr_iter_col, gr_done_row, "Done");
    wait_key();
    gfx::close();
    con::restore_text_mode();
}
