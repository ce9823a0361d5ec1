#include "latticemap/slfsetapp.hpp"

#include <cstring>

#include "latticemap/latticemap.hpp"
#include "latticemap/slfrec.hpp"
#include "setupapp/dialogs.hpp"
#include "setupapp/records.hpp"

namespace {

constexpr int setup_list_limit = 100;
constexpr int param_a_index = 1;  // 0-based positions of the Henon parameters
constexpr int param_b_index = 2;

// Any source number but the Henon map's counts as the uniform distribution,
// so a foreign record never indexes past the table.
int source_of(int16_t dynam_system) { return dynam_system == 1 ? 1 : 0; }

}  // namespace

tslfsetapp::tslfsetapp()
    : TProgInit(&TSetApp::initStatusLine, &tslfsetapp::initMenuBar, &TProgram::initDeskTop)
{
    slf_setup_to_collection(&slf_rec, setup_list.items);
    if (quit_flag == 0)
        about_dialog();
}

tslfsetapp::~tslfsetapp() = default;

void tslfsetapp::init_submenus()
{
    // The base class builds the shared menus first, since the lines below cut its chain after
    // Setup and reduce File to its Quit item.
    TSetApp::init_submenus();
    setup_submenu->next = nullptr;
    file_submenu->subMenu->items = quit_item;
    file_submenu->subMenu->deflt = quit_item;
}

TMenuBar* tslfsetapp::initMenuBar(TRect r) { return menu_bar(r, &tslfsetapp::init_submenus); }

void tslfsetapp::setup()
{
    list_dialog("SETUP PARAMETERS", "", &setup_list, setup_list_limit, dyn_sys_processing);
}

void tslfsetapp::save_setup(char* file_name)
{
    write_record(file_name, &slf_rec, sizeof slf_rec);
}

void tslfsetapp::read_setup(char* file_name)
{
    // The source name's item is chosen from a list, not a file name: its
    // field is ended here.
    read_record_within_limits(file_name, &slf_rec, sizeof slf_rec, setup_list.items,
                              {{slf_rec.dynam_descr, dyn_descr_size}});
}

void dyn_sys_processing(tlist_box_data* d, int16_t item)
{
    if (item != set_dynam_system) {
        // Item numbers count from 1, positions in the collection from 0.
        if (ttyped_data_obj* obj = d->items->item(item - 1))
            obj->get_new_value();
        return;
    }
    // Choices count from 1 and sources from 0, so the Henon map, source 1, is preselected as 2. A
    // result outside 1 to 2 leaves the source as it was.
    unsigned short choice = static_cast<unsigned short>(source_of(slf_rec.dynam_system) + 1);
    radio_dialog("Dyn System Type", "Dynamical System Type", dyn_descr, dyn_descr_count, dyn_descr_size, &choice);
    if (choice >= 1 && choice <= dyn_descr_count)
        slf_rec.dynam_system = static_cast<int16_t>(choice - 1);
    const int source = source_of(slf_rec.dynam_system);
    // Done even when the choice is unchanged, so the name and the enabled states match the number
    // again whatever a loaded file held.
    std::memcpy(slf_rec.dynam_descr, dyn_descr[source], dyn_descr_size);
    for (int index : {param_a_index, param_b_index}) {
        if (ttyped_data_obj* obj = d->items->item(index)) {
            if (source == 1)
                obj->enable();
            else
                obj->disable();
        }
    }
}
