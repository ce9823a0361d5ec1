/*
 * Sets up the pattern recognition program's two parameter dialogs, one for training and one for
 * the pattern data, over the global setup and pattern records. The constructor fills both lists,
 * and the menu is trimmed to the commands used here. Editing pattern data also refreshes the cell
 * count derived from the grid's sides.
 */
#include "glyphnet/ffprsetapp.hpp"

#include "setupapp/listdlg.hpp"

namespace {

constexpr int16_t list_limit = 100;

}  // namespace

// Position in the array decides the item number, starting at 1, so inserting an entry renumbers
// those after it.
void training_data_to_collection(ff_setup_rec* rec, TDataCollection* list)
{
    const limited_item items[] = {
        {"Training File Name", rec->training_file_name, string_type, 30, 0, 0, "*.TRN"},
        {"Pattern Data File Name", rec->data_file_name, string_type, 30, 0, 0, "*.DAT"},
        {"No. of Inputs", &rec->no_of_inputs, int_type, 5, max_nodes, min_nodes, nullptr},
        {"No. of Outputs", &rec->no_of_outputs, int_type, 5, max_nodes, min_nodes, nullptr},
    };
    int16_t number = 1;
    for (const limited_item& s : items)
        insert_limited_item(list, s, number++);
}

// The first item points to the same data_file_name field as the training list, so both dialogs
// edit one shared name.
void pattern_data_to_collection(ff_setup_rec* setup, pattern_display_rec* pattern, TDataCollection* list)
{
    const limited_item items[] = {
        {"Pattern File Name", setup->data_file_name, string_type, 30, 0, 0, "*.DAT"},
        {"New/Edited Pattern File Name", setup->new_data_file_name, string_type, 30, 0, 0, "*.DAT"},
        {"No. of Patterns", &pattern->no_of_patterns, int_type, 2, pattern_blocks, 1, nullptr},
        {"No. of Pattern Rows", &pattern->no_of_rows, int_type, 2, max_pattern_rows, 1, nullptr},
        {"No. of Pattern Cols", &pattern->no_of_cols, int_type, 2, max_pattern_cols, 1, nullptr},
    };
    int16_t number = 1;
    for (const limited_item& s : items)
        insert_limited_item(list, s, number++);
}

void special_processing(tlist_box_data* d, int16_t item)
{
    // The new value must be stored before the product is taken, or pattern_size would lag one edit
    // behind. For example, 7 rows and 5 columns give 35 cells.
    d->items->item(item - 1)->get_new_value();
    g_pattern_data.pattern_size = static_cast<int16_t>(g_pattern_data.no_of_rows * g_pattern_data.no_of_cols);
}

tffprsetapp::tffprsetapp() : TProgInit(&TSetApp::initStatusLine, &tffprsetapp::initMenuBar, &TProgram::initDeskTop)
{
    disable_setup_items({set_test_file_name});
    training_data_to_collection(&g_ff_setup, training_list.items);
    pattern_data_to_collection(&g_ff_setup, &g_pattern_data, data_list.items);
}

void tffprsetapp::init_submenus()
{
    TSetApp::init_submenus();
    // Ends the submenu chain at the data submenu, after the base class has done its own
    // initialisation.
    data_submenu->next = nullptr;
    // The list head and the default entry are separate pointers in a TMenu, so both are set when
    // the list is replaced.
    train_submenu->subMenu->items = setup_trn_item;
    train_submenu->subMenu->deflt = train_item;
}

TMenuBar* tffprsetapp::initMenuBar(TRect bounds) { return menu_bar(bounds, &tffprsetapp::init_submenus); }

void tffprsetapp::training_setup()
{
    list_dialog("TRAINING PARAMETERS", "", &training_list, list_limit, standard_processing);
}

void tffprsetapp::data_file_setup()
{
    list_dialog("DATA PARAMETERS", "", &data_list, list_limit, special_processing);
}
