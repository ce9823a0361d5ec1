/*
 * Holds the default lattice settings and the table that turns the packed record into setup items.
 * slf_setup_to_collection walks the table in order and gives each item the address of its field,
 * found by byte offset, rather than a copy of the value. Items are numbered from 1 in table order,
 * and the setup list's processing relies on those positions to find the source and the Henon
 * parameters.
 */
#include "latticemap/slfrec.hpp"

#include <cstring>

const char dyn_descr[dyn_descr_count][dyn_descr_size] = {"Uniform Distribution", "Henon System"};

// Stays 0 until a list is built; it then becomes 1, the number of the first table entry.
int set_dynam_system = 0;

namespace {

// Plain byte addresses: the record is packed, so its fields may be
// misaligned and are never reached through typed pointers.
void* field(self_org_setup_rec* rec, std::size_t offset) { return reinterpret_cast<char*>(rec) + offset; }

// Turns an offset within the graph record into one within the whole record: graph starts at byte
// 47, so its offset 4 gives 51.
constexpr std::size_t graph_field(std::size_t offset) { return offsetof(self_org_setup_rec, graph) + offset; }

enum class shown { always, henon };

// One row of the setup list. Where has_limits is 0, the table leaves both bounds at 0 and they
// carry no meaning.
struct item_spec {
    const char* label;
    std::size_t offset;
    tdata_type type;
    uint16_t width;
    uint16_t decimals;
    boolean has_limits;
    float min_value;
    float max_value;
    shown when;
};

// The order matters: Dynam System must stay first and Parameters A and B second and third, since
// dyn_sys_processing reaches them by position. The first item is bound to the text in dynam_descr,
// not to the number dynam_system, so the two have to be changed together.
constexpr item_spec items[] = {
    {"Dynam System", offsetof(self_org_setup_rec, dynam_descr), string_type, 21, 0, 0, 0, 0, shown::always},
    {"Parameter A", offsetof(self_org_setup_rec, param_a), float_type, 6, 4, 1, -0.9f, 2.1f, shown::henon},
    {"Parameter B", offsetof(self_org_setup_rec, param_b), float_type, 6, 4, 1, -1.4f, 1.5f, shown::henon},
    {"Starting Stepsize", offsetof(self_org_setup_rec, starting_stepsize), float_type, 6, 4, 1, 0, 1, shown::always},
    {"Starting Nbhd Size", offsetof(self_org_setup_rec, starting_nbhd_size), int_type, 3, 0, 1, 1, 100, shown::always},
    {"Graph Frequency", offsetof(self_org_setup_rec, graph_frequency), int_type, 3, 0, 1, 1, 100, shown::always},
    {"Iteration Interval", offsetof(self_org_setup_rec, iteration_interval), int_type, 5, 0, 1, 1, 10000,
     shown::always},
    {"Lattice Rows", offsetof(self_org_setup_rec, lattice_rows), int_type, 5, 0, 1, 1, 100, shown::always},
    {"Lattice Cols", offsetof(self_org_setup_rec, lattice_cols), int_type, 5, 0, 1, 1, 100, shown::always},
    {"Net Color", offsetof(self_org_setup_rec, net_color), color_type, 2, 0, 1, 0, 15, shown::always},
    {"Scale Window from Data?", graph_field(offsetof(graph_setup_rec, scale_from_data)), boolean_type, 2, 0, 0, 0, 0,
     shown::always},
    {"Window X Min", graph_field(offsetof(graph_setup_rec, x_min)), float_type, 6, 4, 0, 0, 0, shown::always},
    {"Window X Max", graph_field(offsetof(graph_setup_rec, x_max)), float_type, 6, 4, 0, 0, 0, shown::always},
    {"Window Y Min", graph_field(offsetof(graph_setup_rec, y_min)), float_type, 6, 4, 0, 0, 0, shown::always},
    {"Window Y Max", graph_field(offsetof(graph_setup_rec, y_max)), float_type, 6, 4, 0, 0, 0, shown::always},
    {"Background Color", graph_field(offsetof(graph_setup_rec, background_color)), color_type, 2, 0, 1, 0, 15,
     shown::always},
    {"Line Color", graph_field(offsetof(graph_setup_rec, line_color)), color_type, 2, 0, 1, 0, 15, shown::always},
    {"Text Color", graph_field(offsetof(graph_setup_rec, text_color)), color_type, 2, 0, 1, 0, 15, shown::always},
};

}  // namespace

void initialize_self_org_setup(self_org_setup_rec* rec)
{
    rec->dynam_system = 0;
    // Copies the full 21 bytes: "Uniform Distribution" has 20 characters, which leaves exactly one
    // for the terminator.
    std::memcpy(rec->dynam_descr, dyn_descr[0], dyn_descr_size);
    rec->lattice_rows = 10;
    rec->lattice_cols = 10;
    rec->param_a = 1.4f;
    rec->param_b = 0.3f;
    rec->graph_frequency = 5;
    rec->starting_stepsize = 0.25f;
    rec->starting_nbhd_size = 5;
    rec->iteration_interval = 500;
    rec->net_color = 10;
    rec->graph.x_min = -1.0f;
    rec->graph.x_max = 1.0f;
    rec->graph.y_min = -1.0f;
    rec->graph.y_max = 1.0f;
    rec->graph.graph_mode = 1;
    rec->graph.scale_from_data = 1;
    rec->graph.line_color = 11;
    rec->graph.text_color = 14;
    rec->graph.background_color = 1;
}

void slf_setup_to_collection(self_org_setup_rec* rec, TDataCollection* list)
{
    // Sampled once while the list is built; a later change of source reaches the items through
    // dyn_sys_processing.
    const boolean henon = rec->dynam_system == 1;
    int16_t number = 1;
    for (const item_spec& it : items) {
        const boolean enabled = it.when == shown::always || henon;
        // The maximum is passed before the minimum, the reverse of their order in item_spec.
        auto* item = new tcolor_data_obj(it.label, field(rec, it.offset), it.type, it.width, it.has_limits,
                                         it.decimals, it.max_value, it.min_value, enabled, "", number++);
        // An item that was not inserted has no other owner, so it is freed here.
        if (list->insert(item) == ccNotFound)
            delete item;
    }
    set_dynam_system = 1;
}
