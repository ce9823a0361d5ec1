/*
 * Edits the dynamical system's settings in g_dyn_setup through a list of items built from one
 * table. Item numbers count from 1 in table order, while positions in the list count from 0.
 * Choosing a map settles its number and name, then enables its own parameters and disables the
 * other map's. The constructor fills training_list, which both the setup dialog and the reading of
 * setup files rely on.
 */
#include "orbitnet/dynsetapp.hpp"

#include <cstddef>
#include <cstring>

#include "setupapp/dialogs.hpp"
#include "setupapp/records.hpp"

// Number of the item that opens the map choice; 0 matches no item until the list is built, as
// numbers start at 1.
int set_dynam_system = 0;

namespace {

constexpr int16_t list_limit = 100;
// These bounds are 1-based rows of dyn_items, from Parameter A (2) to Parameter R (7); a row
// inserted before or among them means changing them too.
constexpr int first_henon_item = 2;
constexpr int last_henon_item = 3;
constexpr int first_ikeda_item = 4;
constexpr int last_ikeda_item = 7;

// Holds an offset instead of an address, so one table serves whichever record the list is built
// over.
struct item_row {
    const char* name;
    std::size_t offset;
    tdata_type type;
    uint16_t width;
    uint16_t precision;
    boolean has_limits;
    float min_value;
    float max_value;
};

constexpr std::size_t graph_at = offsetof(dyn_setup_rec, graph);

// Row order fixes the item numbers. The limits of a row with boolean_false are only placeholders.
const item_row dyn_items[] = {
    {"Dynam System", offsetof(dyn_setup_rec, dynam_descr), string_type, 8, 0, boolean_false, 0.0f, 0.0f},
    {"Parameter A", offsetof(dyn_setup_rec, param_a), float_type, 8, 5, boolean_true, -0.9f, 2.1f},
    {"Parameter B", offsetof(dyn_setup_rec, param_b), float_type, 8, 5, boolean_true, -1.4f, 1.5f},
    {"Parameter Alpha", offsetof(dyn_setup_rec, param_alpha), float_type, 8, 5, boolean_true, 0.0f, 10.0f},
    {"Parameter Gamma", offsetof(dyn_setup_rec, param_gamma), float_type, 8, 5, boolean_true, 0.0f, 2.0f},
    {"Parameter Kappa", offsetof(dyn_setup_rec, param_kappa), float_type, 8, 5, boolean_true, 0.0f, 1.0f},
    {"Parameter R", offsetof(dyn_setup_rec, param_r), float_type, 8, 5, boolean_true, 0.0f, 2.0f},
    {"No. of Items", offsetof(dyn_setup_rec, no_of_items), int_type, 4, 0, boolean_true, 1.0f, 1000.0f},
    {"Label Axes?", graph_at + offsetof(graph_setup_rec, label_axes), boolean_type, 4, 0, boolean_false, 0.0f, 0.0f},
    {"Scale Window from Data?", graph_at + offsetof(graph_setup_rec, scale_from_data), boolean_type, 4, 0,
     boolean_false, 0.0f, 0.0f},
    {"Window X Min", graph_at + offsetof(graph_setup_rec, x_min), float_type, 6, 4, boolean_false, 0.0f, 0.0f},
    {"Window X Max", graph_at + offsetof(graph_setup_rec, x_max), float_type, 6, 4, boolean_false, 0.0f, 0.0f},
    {"Window Y Min", graph_at + offsetof(graph_setup_rec, y_min), float_type, 6, 4, boolean_false, 0.0f, 0.0f},
    {"Window Y Max", graph_at + offsetof(graph_setup_rec, y_max), float_type, 6, 4, boolean_false, 0.0f, 0.0f},
    {"Background Color", graph_at + offsetof(graph_setup_rec, background_color), color_type, 2, 0, boolean_true,
     0.0f, 15.0f},
    {"Line Color", graph_at + offsetof(graph_setup_rec, line_color), color_type, 2, 0, boolean_true, 0.0f, 15.0f},
    {"Text Color", graph_at + offsetof(graph_setup_rec, text_color), color_type, 2, 0, boolean_true, 0.0f, 15.0f},
};

// The parameters of the selected map are listed, the other map's are not;
// every other item is listed.
bool item_listed(int number, int16_t system)
{
    // Every map number but dyn_ikeda counts as the Henon map here: item 3 is then listed and item
    // 5 is not, while item 8 is listed for both.
    if (number >= first_henon_item && number <= last_henon_item)
        return system != dyn_ikeda;
    if (number >= first_ikeda_item && number <= last_ikeda_item)
        return system == dyn_ikeda;
    return true;
}

void show_map_items(TDataCollection* list, int16_t system)
{
    for (int number = first_henon_item; number <= last_ikeda_item; ++number) {
        ttyped_data_obj* p = list->item(number - 1);
        if (!p)
            continue;
        if (item_listed(number, system))
            p->enable();
        else
            p->disable();
    }
}

// A record from elsewhere may name no map of ours: it becomes the Henon
// map, and the name always matches the map.
void settle_map(dyn_setup_rec* rec)
{
    int16_t system = 0;
    std::memcpy(&system, &rec->dynam_system, sizeof system);
    if (system != dyn_ikeda)
        system = dyn_henon;
    std::memcpy(&rec->dynam_system, &system, sizeof system);
    // Copies the whole field, so a row of dyn_descr must be at least as long as dynam_descr. The
    // index is valid only because the number was settled first.
    std::memcpy(rec->dynam_descr, dyn_descr[system], sizeof rec->dynam_descr);
}

}  // namespace

// The items point into rec, so rec must outlive the list. Parameters of the map not selected are
// inserted too, but disabled, which keeps the numbering the same for both maps.
void dyn_setup_to_collection(dyn_setup_rec* rec, TDataCollection* list)
{
    auto* base = reinterpret_cast<char*>(rec);
    int16_t number = 1;
    for (const item_row& s : dyn_items) {
        const boolean enabled = item_listed(number, rec->dynam_system) ? boolean_true : boolean_false;
        // The maximum goes before the minimum here, the reverse of their order in item_row.
        list->insert(new tcolor_data_obj(s.name, base + s.offset, s.type, s.width, s.has_limits, s.precision,
                                         s.max_value, s.min_value, enabled, "", number));
        ++number;
    }
    set_dynam_system = 1;
}

void dyn_sys_processing(tlist_box_data* d, int16_t item)
{
    if (item != set_dynam_system) {
        if (ttyped_data_obj* p = d->items->item(item - 1))
            p->get_new_value();
        return;
    }
    // Settled before the dialog, so that an unknown map number cannot preselect a button that does
    // not exist.
    settle_map(&g_dyn_setup);
    // Buttons count from 1 and maps from 0: map 0 preselects button 1, and button 2 stores map 1.
    // Any other choice leaves the map as it was.
    unsigned short choice = static_cast<unsigned short>(g_dyn_setup.dynam_system + 1);
    radio_dialog("Dyn System Type", "Dynamical System Type", dyn_descr, 2, sizeof dyn_descr[0], &choice);
    if (choice == 1 || choice == 2)
        g_dyn_setup.dynam_system = static_cast<int16_t>(choice - 1);
    // Settled again because the number may have changed and the name must follow it.
    settle_map(&g_dyn_setup);
    show_map_items(d->items, g_dyn_setup.dynam_system);
}

tdynsetapp::tdynsetapp() : TProgInit(&TSetApp::initStatusLine, &tdynsetapp::initMenuBar, &TProgram::initDeskTop)
{
    disable_setup_items({set_test_file_name, set_data_file_name, set_new_data_file_name});
    dyn_setup_to_collection(&g_dyn_setup, training_list.items);
}

void tdynsetapp::init_submenus()
{
    // The base builds the menus first; the lines below relink them, and the bar then goes straight
    // from the train menu to the special one.
    TSetApp::init_submenus();
    train_submenu->next = special_submenu;
    train_submenu->subMenu->items = setup_trn_item;
    train_submenu->subMenu->deflt = train_item;
}

TMenuBar* tdynsetapp::initMenuBar(TRect bounds) { return menu_bar(bounds, &tdynsetapp::init_submenus); }

void tdynsetapp::training_setup()
{
    list_dialog("SETUP PARAMETERS", "", &training_list, list_limit, dyn_sys_processing);
}

void tdynsetapp::save_training_setup(char* file_name)
{
    // The record's bytes are the file's contents, so changing the layout of dyn_setup_rec changes
    // the file format.
    write_record(file_name, &g_dyn_setup, sizeof g_dyn_setup);
}

void tdynsetapp::read_training_setup(char* file_name)
{
    // The limits come from the items of training_list, so the list must be filled before a file is
    // read.
    read_record_within_limits(file_name, &g_dyn_setup, sizeof g_dyn_setup, training_list.items);
    // The map number has no item; the map's name is rewritten whole from it.
    settle_map(&g_dyn_setup);
}
