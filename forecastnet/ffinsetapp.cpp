/*
 * Presents the forecasting training record as a numbered list of editable items and disables the
 * series that the node counts leave inactive. The constructor fills the list from the global setup
 * records, and that pass also stores the item ranges the enabling code relies on. After an edit
 * the new value goes into the record first, and the enabled items are then worked out from its
 * counts. The same list is handed to the reader that loads a saved record within limits.
 */
#include "forecastnet/ffinsetapp.hpp"

#include <algorithm>

#include "setupapp/listdlg.hpp"
#include "setupapp/records.hpp"

// The starting values match the layout built by training_rec_to_collection: five general items,
// ten input series of three items at 6 to 35, the output count at 36, and five output series at 37
// to 51. That function overwrites them with the numbers it assigns.
int16_t set_input_nodes_start = 6;
int16_t set_input_nodes_end = 35;
int16_t set_output_nodes_start = 37;
int16_t set_output_nodes_end = 51;

char input_files[max_input_series][series_label_size] = {
    "Input Node #1 File Name", "Input Node #2 File Name", "Input Node #3 File Name", "Input Node #4 File Name",
    "Input Node #5 File Name", "Input Node #6 File Name", "Input Node #7 File Name", "Input Node #8 File Name",
    "Input Node #9 File Name", "Input Node #10 File Name",
};
char output_files[max_output_series][series_label_size] = {
    "Output Node #1 File Name", "Output Node #2 File Name", "Output Node #3 File Name",
    "Output Node #4 File Name", "Output Node #5 File Name",
};

namespace {

constexpr int16_t list_limit = 100;
// Must equal the number of append calls in append_series, because the enabled ranges are computed
// from it.
constexpr int items_per_series = 3;

// In the initialisers the upper limit stands before the lower, as in 4, 1 for a quarter. The
// counter moves on after the insertion, which keeps item numbers consecutive.
void append(TDataCollection* list, const limited_item& s, int16_t* number)
{
    insert_limited_item(list, s, *number);
    ++*number;
}

void append_series(TDataCollection* list, const char* label, series_file_rec* s, int16_t* number)
{
    append(list, {label, s->file_name, string_type, 65, 0, 0, "*.FDT"}, number);
    append(list, {"  Start Year", &s->start_year, int_type, 4, 2050, 1953, nullptr}, number);
    append(list, {"  Start Qtr", &s->start_qtr, int_type, 1, 4, 1, nullptr}, number);
}

// The bounds are 1-based and inclusive, while item() counts from 0. They are cut to the items
// present, and a last below first changes nothing. The list argument is a copy, but its items
// pointer leads to the caller's collection.
void set_enabled(tlist_box_data list, int first, int last, bool on)
{
    const int count = list.items->getCount();
    for (int n = std::max(first, 1); n <= std::min(last, count); ++n) {
        ttyped_data_obj* item = list.items->item(n - 1);
        if (on)
            item->enable();
        else
            item->disable();
    }
}

}  // namespace

void training_rec_to_collection(ff_setup_rec* setup, ffin_training_rec* rec, TDataCollection* list)
{
    int16_t n = 1;
    append(list, {"No. of Training Data Points", &rec->no_of_training_points, int_type, 4, 127, 1, nullptr}, &n);
    append(list, {"No. of Look Ahead Test Points", &rec->no_of_test_points, int_type, 2, 10, 1, nullptr}, &n);
    append(list, {"Output Training File Name", setup->training_file_name, string_type, 65, 0, 0, "*.TRN"}, &n);
    append(list, {"Output Test File Name", setup->test_file_name, string_type, 65, 0, 0, "*.TST"}, &n);
    append(list, {"No. of Input Nodes", &rec->no_of_input_nodes, int_type, 5, max_input_series, 1, nullptr}, &n);
    set_input_nodes_start = n;
    for (int i = 0; i < max_input_series; ++i)
        append_series(list, input_files[i], &rec->input_series[i], &n);
    // n already holds the next free number, here 36, so the last input item is 35.
    set_input_nodes_end = static_cast<int16_t>(n - 1);
    append(list, {"No. of Output Nodes", &rec->no_of_output_nodes, int_type, 5, max_output_series, 1, nullptr}, &n);
    set_output_nodes_start = n;
    for (int j = 0; j < max_output_series; ++j)
        append_series(list, output_files[j], &rec->output_series[j], &n);
    set_output_nodes_end = static_cast<int16_t>(n - 1);
}

void reset_tr_setup_enable(ffin_training_rec rec, tlist_box_data list)
{
    // Switching everything off first makes a lowered count drop the series that an earlier, higher
    // count had enabled.
    set_enabled(list, set_input_nodes_start, set_input_nodes_end, false);
    set_enabled(list, set_output_nodes_start, set_output_nodes_end, false);
    // Counts from an opened file may exceed the series there are: the
    // items of the existing ones are the most that can be shown.
    const int inputs = std::clamp<int>(rec.no_of_input_nodes, 0, max_input_series);
    const int outputs = std::clamp<int>(rec.no_of_output_nodes, 0, max_output_series);
    // With 2 inputs the range is 6 to 6 - 1 + 3 * 2 = 11, the first two series. With 0 it ends at
    // 5, so nothing is enabled.
    set_enabled(list, set_input_nodes_start, set_input_nodes_start - 1 + items_per_series * inputs, true);
    set_enabled(list, set_output_nodes_start, set_output_nodes_start - 1 + items_per_series * outputs, true);
}

void tr_setup_processing(tlist_box_data* d, int16_t item)
{
    // The edit must reach the record first, because the counts are read from g_ffin_tr_setup and
    // not from the list.
    d->items->item(item - 1)->get_new_value();
    reset_tr_setup_enable(g_ffin_tr_setup, *d);
}

tffinsetapp::tffinsetapp() : TProgInit(&TSetApp::initStatusLine, &tffinsetapp::initMenuBar, &TProgram::initDeskTop)
{
    disable_setup_items({set_new_data_file_name});
    // Has to precede the enabling call, which needs both the items and the ranges set here.
    training_rec_to_collection(&g_ff_setup, &g_ffin_tr_setup, training_list.items);
    reset_tr_setup_enable(g_ffin_tr_setup, training_list);
}

void tffinsetapp::init_submenus()
{
    TSetApp::init_submenus();
    // Cuts the submenu chain behind the training submenu; the base call comes first so that this
    // change is applied to its result.
    train_submenu->next = nullptr;
}

TMenuBar* tffinsetapp::initMenuBar(TRect bounds) { return menu_bar(bounds, &tffinsetapp::init_submenus); }

void tffinsetapp::training_setup()
{
    // read_training_setup can change the counts without updating the enabled items, so they are
    // recomputed before the dialog opens.
    reset_tr_setup_enable(g_ffin_tr_setup, training_list);
    list_dialog("TRAINING PARAMETERS", "", &training_list, list_limit, tr_setup_processing);
}

void tffinsetapp::save_training_setup(char* file_name)
{
    // The packed record is written as raw bytes, so a change to its fields or array sizes changes
    // the file format.
    write_record(file_name, &g_ffin_tr_setup, sizeof g_ffin_tr_setup);
}

void tffinsetapp::read_training_setup(char* file_name)
{
    // The series names are ended through their items. No look-ahead points
    // is the program's own start value, below the item's minimum: a record
    // saved before editing it keeps it.
    read_record_within_limits(file_name, &g_ffin_tr_setup, sizeof g_ffin_tr_setup, training_list.items, {},
                              {{&g_ffin_tr_setup.no_of_test_points, 0}});
}
