// Plotting the orbit of the selected map itself, its parameters shown first.
#pragma once

#include "orbitnet/dynamsys.hpp"

// Special Item: shows the selected map and, unless Esc, plots its orbit in
// the window of r (g_dyn_setup keeps its own window).
void run_dynam_sys(dyn_setup_rec r);
