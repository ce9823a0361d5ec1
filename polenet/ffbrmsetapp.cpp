/*
 * Fits the network setup application to the broom program by disabling items, filling the data
 * list and trimming the menus.
 */
#include "polenet/ffbrmsetapp.hpp"

#include "setupapp/brm_items.hpp"
#include "polenet/ffbrmrun.hpp"
#include "setupapp/listdlg.hpp"

namespace {

constexpr int16_t list_limit = 100;

}  // namespace

tffbrmsetapp::tffbrmsetapp()
    : TProgInit(&TSetApp::initStatusLine, &tffbrmsetapp::initMenuBar, &TProgram::initDeskTop)
{
    // polenet makes its samples itself: no order to shuffle, no data files.
    disable_setup_items({set_shuffle, set_data_file_name, set_new_data_file_name, set_test_file_name});
    // The items keep addresses inside g_brm_setup, so edits land in the record itself.
    brm_setup_to_collection(&g_brm_setup, data_list.items);
}

tffbrmsetapp::~tffbrmsetapp() = default;

void tffbrmsetapp::init_submenus()
{
    // Must run first: it builds the items that are cut and relinked below.
    TSetApp::init_submenus();
    // Ends the menu here, dropping the entries that followed.
    data_setup_item->next = nullptr;
    train_submenu->subMenu->items = create_trn_item;
    train_submenu->subMenu->deflt = train_item;
}

TMenuBar* tffbrmsetapp::initMenuBar(TRect bounds) { return menu_bar(bounds, &tffbrmsetapp::init_submenus); }

void tffbrmsetapp::data_file_setup()
{
    list_dialog("BROOM SETUP", "", &data_list, list_limit, standard_processing);
}
