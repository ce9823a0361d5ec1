/*
 * Shows the selected map's parameters and, unless Esc is pressed, plots its orbit through dyn_f.
 */
#include "orbitnet/dynamrun.hpp"

#include "console/console.hpp"
#include "orbitnet/dyngraph.hpp"
#include "util/prcs.hpp"

void run_dynam_sys(dyn_setup_rec r)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 3);
    con::put_str("Dynamical System Plotting Program");
    int row = 3;
    display_dyn_param(r, &row);
    con::goto_xy(1, row);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;
    graph_setup_rec g = r.graph;
    // dyn_f reads g_dyn_setup, not r, so the plot matches the parameters shown only while both
    // hold the same values.
    graph_dynamical_system(&g, dyn_f);
}
