#include "setupapp/ffsetapp.hpp"

#include <cmath>
#include <cstddef>

#include "setupapp/limits.hpp"
#include "setupapp/records.hpp"

// Item numbers start at 1, so 0 matches no item until ff_setup_to_collection sets these.
int16_t set_shuffle = 0;
int16_t set_in_weights_from_file = 0;
int16_t set_test_file_name = 0;
int16_t set_data_file_name = 0;
int16_t set_new_data_file_name = 0;
int16_t set_norm_in_min = 0;
int16_t set_norm_out_min = 0;

namespace {

// The signed 16-bit pass counter holds no more.
constexpr float max_starting_iteration = 32767.0f;

// The ranges that editing the minima gives (input symmetric about 0,
// output symmetric within [0, 1]).
float in_range_of(float norm_in_min) { return static_cast<float>(2.0 * std::fabs(norm_in_min)); }
float out_range_of(float norm_out_min) { return static_cast<float>(1 - 2.0 * norm_out_min); }

// The ranges have no item: they stay within what the minima's limits give.
void clamp_ranges(TDataCollection* list, ff_setup_rec* rec)
{
    if (const ttyped_data_obj* in = list->item(set_norm_in_min - 1))
        rec->norm_in_range =
            clamp_float(rec->norm_in_range, in_range_of(in->max_value), in_range_of(in->min_value));
    if (const ttyped_data_obj* out = list->item(set_norm_out_min - 1))
        rec->norm_out_range =
            clamp_float(rec->norm_out_range, out_range_of(out->max_value), out_range_of(out->min_value));
}

// Holds min before max, while the item constructor takes max first; ff_setup_to_collection swaps
// them by name.
struct item_layout {
    const char* label;
    size_t offset;
    tdata_type type;
    uint16_t width;
    uint16_t precision;
    float min_value;
    float max_value;
    const char* wildcard;
};

const item_layout setup_items[] = {
    {"Error Threshold", offsetof(ff_setup_rec, error_threshold), float_type, 8, 6, 1e-6f, 1.0f, ""},
    {"Starting Iteration", offsetof(ff_setup_rec, starting_iteration), int_type, 5, 0, 0.0f, max_starting_iteration, ""},
    {"Shuffle Input Order?", offsetof(ff_setup_rec, shuffle), boolean_type, 3, 0, 0.0f, 0.0f, ""},
    {"No. of Inputs", offsetof(ff_setup_rec, no_of_inputs), int_type, 5, 0, min_nodes, max_nodes, ""},
    {"No. of Hidden Nodes", offsetof(ff_setup_rec, no_of_hidden), int_type, 5, 0, min_nodes, max_nodes, ""},
    {"No. of Outputs", offsetof(ff_setup_rec, no_of_outputs), int_type, 5, 0, min_nodes, max_nodes, ""},
    {"Input Wts from File?", offsetof(ff_setup_rec, in_weights_from_file), boolean_type, 3, 0, 0.0f, 0.0f, ""},
    {"Input Wts File Name", offsetof(ff_setup_rec, in_weights_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.WTS"},
    {"Output Wts File Name", offsetof(ff_setup_rec, out_weights_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.WTS"},
    {"Training File Name", offsetof(ff_setup_rec, training_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.TRN"},
    {"Test File Name", offsetof(ff_setup_rec, test_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.TST"},
    {"Data File Name", offsetof(ff_setup_rec, data_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.DAT"},
    {"Edited Data File Name", offsetof(ff_setup_rec, new_data_file_name), string_type, 30, 0, 0.0f, 0.0f, "*.DAT"},
    {"Sigmoid Output Layer", offsetof(ff_setup_rec, sigmoid_output), boolean_type, 3, 0, 0.0f, 0.0f, ""},
    {"Alpha", offsetof(ff_setup_rec, alpha), float_type, 7, 4, 0.0f, 10.0f, ""},
    {"Learning Rate", offsetof(ff_setup_rec, learning_rate), float_type, 7, 4, 0.0f, 10.0f, ""},
    {"Norm Inp Min", offsetof(ff_setup_rec, norm_in_min), float_type, 7, 4, -10.0f, 0.0f, ""},
    {"Norm Out Min", offsetof(ff_setup_rec, norm_out_min), float_type, 7, 4, 0.0f, 0.5f, ""},
    {"Weight Range", offsetof(ff_setup_rec, weight_range), float_type, 7, 4, 0.0f, 10.0f, ""},
};

}  // namespace

// rec must outlive the list, whose items keep addresses inside it.
void ff_setup_to_collection(ff_setup_rec* rec, TDataCollection* list)
{
    int16_t number = 1;
    for (const item_layout& s : setup_items) {
        void* field = reinterpret_cast<char*>(rec) + s.offset;
        list->insert(new tcolor_data_obj(s.label, field, s.type, s.width, 1, s.precision, s.max_value, s.min_value,
                                         1, s.wildcard, number));
        ++number;
    }
    // Positions in setup_items counted from 1: the shuffle row is third, the output minimum
    // eighteenth.
    set_shuffle = 3;
    set_in_weights_from_file = 7;
    set_test_file_name = 11;
    set_data_file_name = 12;
    set_new_data_file_name = 13;
    set_norm_in_min = 17;
    set_norm_out_min = 18;
}

void ff_setup_processing(tlist_box_data* d, int16_t item)
{
    standard_processing(d, item);
    if (item == set_norm_in_min)
        g_ff_setup.norm_in_range = in_range_of(g_ff_setup.norm_in_min);
    if (item == set_norm_out_min)
        g_ff_setup.norm_out_range = out_range_of(g_ff_setup.norm_out_min);
}

// The TProgInit arguments count only when this is the complete object's class; a derived class
// supplies its own.
tffsetapp::tffsetapp() : TProgInit(&TSetApp::initStatusLine, &tffsetapp::initMenuBar, &TProgram::initDeskTop)
{
    ff_setup_to_collection(&g_ff_setup, setup_list.items);
    // quit_flag is 0 only before a command has been chosen, so the box does not return each time
    // the application is rebuilt.
    if (quit_flag == 0)
        about_dialog();
}

TMenuBar* tffsetapp::initMenuBar(TRect bounds) { return TSetApp::initMenuBar(bounds); }

void tffsetapp::setup() { list_dialog("SETUP PARAMETERS", "", &setup_list, 100, ff_setup_processing); }

// The file is the raw bytes of the record, so changing a field's size or order makes existing
// setup files unreadable as intended.
void tffsetapp::save_setup(char* file_name) { write_record(file_name, &g_ff_setup, sizeof g_ff_setup); }

void tffsetapp::read_setup(char* file_name)
{
    // The names of the two record files have no item, but the menu
    // commands read them as strings too.
    read_record_within_limits(file_name, &g_ff_setup, sizeof g_ff_setup, setup_list.items,
                              {{g_ff_setup.setup_file_name, file_name_size},
                               {g_ff_setup.training_setup_file_name, file_name_size}});
    clamp_ranges(setup_list.items, &g_ff_setup);
}
