// The dynamical-system record and the Henon and Ikeda maps it selects.
#pragma once
#include <cstddef>
#include <cstdint>

#include "util/grset.hpp"

// The dynamical-system record; its bytes are the record file image
// (66 bytes, little-endian, no padding).
#pragma pack(push, 1)
struct dyn_setup_rec {
    int16_t dynam_system;  // 0 Henon, 1 Ikeda
    char dynam_descr[8];   // copy of dyn_descr[dynam_system]
    float param_a;
    float param_b;
    float param_alpha;
    float param_gamma;
    float param_kappa;
    float param_r;
    int16_t no_of_items;  // items of a written training file
    graph_setup_rec graph;
};
#pragma pack(pop)

static_assert(sizeof(dyn_setup_rec) == 66);
static_assert(offsetof(dyn_setup_rec, dynam_system) == 0);
static_assert(offsetof(dyn_setup_rec, dynam_descr) == 2);
static_assert(offsetof(dyn_setup_rec, param_a) == 10);
static_assert(offsetof(dyn_setup_rec, param_b) == 14);
static_assert(offsetof(dyn_setup_rec, param_alpha) == 18);
static_assert(offsetof(dyn_setup_rec, param_gamma) == 22);
static_assert(offsetof(dyn_setup_rec, param_kappa) == 26);
static_assert(offsetof(dyn_setup_rec, param_r) == 30);
static_assert(offsetof(dyn_setup_rec, no_of_items) == 34);
static_assert(offsetof(dyn_setup_rec, graph) == 36);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, x_min) == 36);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, x_max) == 40);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, y_min) == 44);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, y_max) == 48);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, graph_mode) == 52);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, scale_from_data) == 54);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, label_axes) == 56);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, x_label) == 58);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, y_label) == 59);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, line_color) == 60);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, text_color) == 62);
static_assert(offsetof(dyn_setup_rec, graph) + offsetof(graph_setup_rec, background_color) == 64);

constexpr int16_t dyn_henon = 0;
constexpr int16_t dyn_ikeda = 1;

// The names of the maps, indexed by dynam_system.
extern const char dyn_descr[2][8];

// The program's record, live for the whole run.
extern dyn_setup_rec g_dyn_setup;

// One step of a planar map: the point after (x, y).
using dyn_map_fn = void (*)(float x, float y, float* x_next, float* y_next);

void initialize_dyn_setup(dyn_setup_rec* rec);
// One step of the map selected in g_dyn_setup, with its parameters.
void dyn_f(float x, float y, float* x_next, float* y_next);
// Writes the selected map and its parameters from two rows below *row on
// and moves *row past them.
void display_dyn_param(dyn_setup_rec r, int* row);
