/*
 * Ties named values in a caller's memory to their display text and edit dialogs. The type tag
 * selects the format and the dialog; tcolor_data_obj adds the color type and passes lower types to
 * its base class. Numbers and flags are read and written through load and store, since a packed
 * record may misalign them. A TDataCollection owns its items but not the values they point to.
 */
#include "setupapp/dataitems.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "setupapp/dialogs.hpp"
#include "setup_records/file_slots.hpp"
#include "field_bytes.hpp"

// The index is the stored color number. The names are padded to one length, and radio_dialog steps
// through them by color_name_size.
const char color_names[color_count][color_name_size] = {
    "Black       ", "Blue        ", "Green       ", "Cyan        ", "Red         ", "Magenta     ",
    "Brown       ", "LightGray   ", "DarkGray    ", "LightBlue   ", "LightGreen  ", "LightCyan   ",
    "LightRed    ", "LightMagenta", "Yellow      ", "White       ",
};

namespace {

constexpr int max_field_width = 80;

using field_bytes::load;
using field_bytes::store;

}  // namespace

// Only the address of the value is kept, so the value must outlive the item.
tdata_obj::tdata_obj(const char* name, void* data, int16_t item_number)
    : data(data), name(name), item_number(item_number)
{
}

// A null wildcard becomes an empty string.
ttyped_data_obj::ttyped_data_obj(const char* name, void* data, tdata_type type, uint16_t width, boolean has_limits,
                                 uint16_t precision, float max_value, float min_value, boolean enabled,
                                 const char* wildcard, int16_t item_number)
    : tdata_obj(name, data, item_number), type(type), width(width), has_limits(has_limits), precision(precision),
      max_value(max_value), min_value(min_value), wildcard(wildcard ? wildcard : ""), enabled(enabled)
{
}

// A string counts as its whole 65-byte slot, however short the name is.
int ttyped_data_obj::get_data_size()
{
    switch (type) {
    case unsigned_type:
    case word_type:
    case int_type:
    case boolean_type: return 2;
    case float_type: return 4;
    case string_type: return file_name_size;
    default: return 1;
    }
}

// dest must hold value_str_size bytes. The width is a minimum that pads on the left: 3.0 with
// width 5 and precision 2 becomes " 3.00".
void ttyped_data_obj::get_value_str(char* dest)
{
    // Wider fields than a screen row do not occur; the cap keeps dest's bound.
    const int w = std::min<int>(width, max_field_width);
    switch (type) {
    case unsigned_type:
    case word_type: std::snprintf(dest, value_str_size, "%*u", w, unsigned{load<uint16_t>(data)}); break;
    case int_type: std::snprintf(dest, value_str_size, "%*d", w, int{load<int16_t>(data)}); break;
    case float_type:
        std::snprintf(dest, value_str_size, "%*.*f", w, int{precision}, double{load<float>(data)});
        break;
    case boolean_type: std::snprintf(dest, value_str_size, "%s", load<boolean>(data) ? "Yes" : "No"); break;
    case string_type:
        // A name read from a foreign file may lack its NUL.
        std::snprintf(dest, value_str_size, "%.*s", file_name_size - 1, static_cast<const char*>(data));
        break;
    default: dest[0] = '\0'; break;
    }
}

// dest must hold len + 1 bytes. A longer row is cut, and a negative len gives an empty string.
void ttyped_data_obj::get_display_str(char* dest, int len)
{
    char value[value_str_size];
    get_value_str(value);
    std::string row = std::string(name) + ": " + value;
    if (len < 0)
        len = 0;
    size_t n = std::min(row.size(), static_cast<size_t>(len));
    std::memcpy(dest, row.data(), n);
    dest[n] = '\0';
}

void ttyped_data_obj::get_new_value()
{
    switch (type) {
    case unsigned_type:
    case float_type:
    case word_type:
    case int_type:
        numeric_dialog(name, width, precision, has_limits, min_value, max_value, type, data);
        break;
    case boolean_type: {
        // Edited in an aligned copy, because boolean_dialog takes a reference. After Cancel the
        // same yes or no is written back.
        boolean value = load<boolean>(data);
        boolean_dialog(name, value);
        store(data, value);
        break;
    }
    // The dialog writes straight into the field, which must be a full file_name_size slot.
    case string_type: get_file_name_dlg(wildcard, name, static_cast<char*>(data)); break;
    default: break;
    }
}

void tcolor_data_obj::get_value_str(char* dest)
{
    // Relies on the enum order: all types the base class handles come before color_type.
    if (type < color_type) {
        ttyped_data_obj::get_value_str(dest);
        return;
    }
    dest[0] = '\0';
    if (type == color_type) {
        int16_t color = load<int16_t>(data);
        // A number outside the table shows as empty text.
        if (color >= 0 && color < color_count)
            std::strcpy(dest, color_names[color]);
    }
}

void tcolor_data_obj::get_new_value()
{
    if (type < color_type) {
        ttyped_data_obj::get_new_value();
        return;
    }
    if (type != color_type)
        return;
    int16_t color = load<int16_t>(data);
    // Radio choices count from 1: color 4, Red, goes in as 5 and is stored as 4 again. Cancel
    // leaves choice alone, so the old color is written back.
    unsigned short choice = static_cast<unsigned short>(color + 1);
    radio_dialog("VGA Colors", name, color_names, color_count, color_name_size, &choice);
    store(data, static_cast<int16_t>(choice - 1));
}

TDataCollection::TDataCollection(int16_t limit, int16_t delta) : TCollection(limit, delta) {}

// Must be called here: by the time the base destructor runs, the override of freeItem is no longer
// in effect.
TDataCollection::~TDataCollection() { freeAll(); }

// The collection holds plain void pointers, so only ttyped_data_obj items and their descendants
// may be inserted.
void TDataCollection::freeItem(void* item) { delete static_cast<ttyped_data_obj*>(item); }

// These items are enabled, have limits and show no decimals.
void insert_limited_item(TDataCollection* list, const limited_item& s, int16_t number)
{
    list->insert(new tcolor_data_obj(s.name, s.data, s.type, s.width, boolean_true, 0, s.max_value, s.min_value,
                                     boolean_true, s.wildcard, number));
}
