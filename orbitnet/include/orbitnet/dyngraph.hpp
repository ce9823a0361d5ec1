// Plotting the orbit of a planar map in graphics, colour by colour, until a key.
#pragma once
#include <cstdint>

#include "orbitnet/dynamsys.hpp"
#include "util/grset.hpp"

// Point colours of the orbit plot, one per colour_period points.
constexpr int orbit_color_count = 12;
extern const int16_t orbit_colors[orbit_color_count];

constexpr float divergence_limit = 1.0e6f;  // largest coordinate magnitude of an orbit
constexpr int prepass_steps = 100;
constexpr uint32_t colour_period = 1000;  // points per colour

// Plots the orbit of map from (0, 0) until a key or until it leaves the
// limit. When g asks for it, the window fields of *g become the box of the
// first prepass_steps points.
void graph_dynamical_system(graph_setup_rec* g, dyn_map_fn map);
