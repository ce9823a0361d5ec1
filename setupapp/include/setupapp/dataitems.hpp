// Setup items: record fields with their kind, format and limits, shown and edited in lists.
#pragma once
#include <cstdint>

#include "tui/objects.hpp"
#include "util/types.hpp"

// The kind of a record field that a data item edits.
enum tdata_type : uint16_t {
    unsigned_type = 0,
    float_type = 1,
    word_type = 2,
    int_type = 3,
    boolean_type = 4,
    string_type = 5,
    color_type = 6,
};

// Room that get_value_str needs: the widest float of a record and a 64-character
// string fit with margin.
constexpr int value_str_size = 128;

// One field of a record: its address (not owned), its label and its 1-based
// position in the full list it belongs to.
class tdata_obj {
public:
    tdata_obj(const char* name, void* data, int16_t item_number);

    void* data;
    const char* name;
    int16_t item_number;
};

// A field with its kind, display format and limits. The field is read and
// written byte-wise: record fields are packed and may be misaligned.
class ttyped_data_obj : public tdata_obj {
public:
    ttyped_data_obj(const char* name, void* data, tdata_type type, uint16_t width, boolean has_limits,
                    uint16_t precision, float max_value, float min_value, boolean enabled, const char* wildcard,
                    int16_t item_number);
    virtual ~ttyped_data_obj() = default;

    virtual int get_data_size();
    // dest holds value_str_size bytes.
    virtual void get_value_str(char* dest);
    // "name: value", cut to len characters; dest holds len + 1 bytes.
    virtual void get_display_str(char* dest, int len);
    // Opens the editor of the kind on the field.
    virtual void get_new_value();

    void enable() { enabled = 1; }
    void disable() { enabled = 0; }

    tdata_type type;
    uint16_t width;
    boolean has_limits;
    uint16_t precision;
    float max_value;
    float min_value;
    const char* wildcard;  // the file dialog's pattern of a file name; "" for other items
    boolean enabled;
};

// A data item that also shows and chooses colour numbers by name.
class tcolor_data_obj : public ttyped_data_obj {
public:
    using ttyped_data_obj::ttyped_data_obj;
    void get_value_str(char* dest) override;
    void get_new_value() override;
};

constexpr int color_count = 16;
constexpr int color_name_size = 13;
// Padded to 12 characters: the padding is part of the shown value.
extern const char color_names[color_count][color_name_size];

// The items of one list; owns and frees them.
class TDataCollection : public TCollection {
public:
    TDataCollection(int16_t limit, int16_t delta);
    ~TDataCollection() override;
    ttyped_data_obj* item(int index) const { return static_cast<ttyped_data_obj*>(at(index)); }

protected:
    void freeItem(void* item) override;
};

// A limited, enabled item of a list, without decimals; the wildcard is for
// file names (nullptr otherwise).
struct limited_item {
    const char* name;
    void* data;
    tdata_type type;
    uint16_t width;
    float max_value;
    float min_value;
    const char* wildcard;
};

// Inserts the item as a tcolor_data_obj with the given item number.
void insert_limited_item(TDataCollection* list, const limited_item& s, int16_t number);
