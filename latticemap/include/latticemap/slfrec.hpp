// The lattice setup record, also the bytes of latticemap's setup files, and its setup items.
#pragma once
#include <cstddef>
#include <cstdint>

#include "setupapp/dataitems.hpp"
#include "util/grset.hpp"

constexpr int dyn_descr_size = 21;
constexpr int dyn_descr_count = 2;

// The lattice's settings, also the image of latticemap's "*.SET" files.
#pragma pack(push, 1)
struct self_org_setup_rec {
    int16_t dynam_system;  // 0 uniform distribution, 1 Henon map
    char dynam_descr[dyn_descr_size];
    int16_t lattice_rows;
    int16_t lattice_cols;
    float param_a;
    float param_b;
    int16_t graph_frequency;  // iterations between redraws
    float starting_stepsize;
    int16_t starting_nbhd_size;
    int16_t iteration_interval;  // iterations between decays
    int16_t net_color;
    graph_setup_rec graph;
};
#pragma pack(pop)

static_assert(sizeof(self_org_setup_rec) == 77);
static_assert(offsetof(self_org_setup_rec, dynam_system) == 0);
static_assert(offsetof(self_org_setup_rec, dynam_descr) == 2);
static_assert(offsetof(self_org_setup_rec, lattice_rows) == 23);
static_assert(offsetof(self_org_setup_rec, lattice_cols) == 25);
static_assert(offsetof(self_org_setup_rec, param_a) == 27);
static_assert(offsetof(self_org_setup_rec, param_b) == 31);
static_assert(offsetof(self_org_setup_rec, graph_frequency) == 35);
static_assert(offsetof(self_org_setup_rec, starting_stepsize) == 37);
static_assert(offsetof(self_org_setup_rec, starting_nbhd_size) == 41);
static_assert(offsetof(self_org_setup_rec, iteration_interval) == 43);
static_assert(offsetof(self_org_setup_rec, net_color) == 45);
static_assert(offsetof(self_org_setup_rec, graph) == 47);

// The names of the input sources, indexed by dynam_system.
extern const char dyn_descr[dyn_descr_count][dyn_descr_size];

// Item number of "Dynam System" in the setup list.
extern int set_dynam_system;

void initialize_self_org_setup(self_org_setup_rec* rec);
// Appends the 18 setup items over rec; the Henon parameters are enabled
// only while the Henon map is the source.
void slf_setup_to_collection(self_org_setup_rec* rec, TDataCollection* list);
