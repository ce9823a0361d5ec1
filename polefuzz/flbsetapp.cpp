/*
 * Fits the shared setup application to the fuzzy controller: it fills the setup list from
 * g_brm_setup, trims the menus, and saves and loads that record.
 */
#include "polefuzz/flbsetapp.hpp"

#include "setupapp/brm_items.hpp"
#include "polefuzz/flbrmbal.hpp"
#include "setupapp/records.hpp"

namespace {

constexpr int16_t threshold_item = 3;  // 0-based position of the dead-zone item
constexpr int setup_list_limit = 100;

}  // namespace

tflbsetapp::tflbsetapp()
    : TProgInit(&TSetApp::initStatusLine, &tflbsetapp::initMenuBar, &TProgram::initDeskTop)
{
    // The list has to be filled before an item can be found and renamed.
    brm_setup_to_collection(&g_brm_setup, setup_list.items);
    // The controllers' dead zone is on the fuzzy output here, not the angle.
    if (ttyped_data_obj* item = setup_list.items->item(threshold_item))
        item->name = "Zero Force Threshold";
    if (quit_flag == 0)
        about_dialog();
}

tflbsetapp::~tflbsetapp() = default;

void tflbsetapp::init_submenus()
{
    TSetApp::init_submenus();
    // Relinks the menus the base has just built, so the base call must come first. Quit becomes
    // both list and default, because a box preselects a default only when it is in its list.
    setup_submenu->next = special_submenu;
    file_submenu->subMenu->items = quit_item;
    file_submenu->subMenu->deflt = quit_item;
}

TMenuBar* tflbsetapp::initMenuBar(TRect r) { return menu_bar(r, &tflbsetapp::init_submenus); }

void tflbsetapp::setup()
{
    list_dialog("SETUP PARAMETERS", "", &setup_list, setup_list_limit, standard_processing);
}

void tflbsetapp::save_setup(char* file_name)
{
    write_record(file_name, &g_brm_setup, sizeof g_brm_setup);
}

void tflbsetapp::read_setup(char* file_name)
{
    read_record_within_limits(file_name, &g_brm_setup, sizeof g_brm_setup, setup_list.items);
}
