/*
 * Checks the items of a setup list: each ties a label to a field in memory, shows it as text and
 * lets the user edit it. The kind given to an item decides how its bytes are read, formatted and
 * edited, so most tests are tables over the kinds. Fields sit in a small byte record at odd
 * offsets, which also exercises access to unaligned data. Display tests call get_display_str on a
 * filled record; editing tests queue the keys first and then call get_new_value, which works
 * through them before it returns. The last tests cover the collection that holds the items and
 * frees them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "harness.hpp"
#include "setupapp/dataitems.hpp"

namespace {

// Fields at odd offsets, as in the packed records.
struct Record {
    // Aligning the start to 4 guarantees that offsets 1 and 3 are misaligned for every wider type.
    // The 80 bytes leave room for a whole 65-byte name at offset 1.
    alignas(4) unsigned char bytes[80] = {};
    void* at(int offset) { return bytes + offset; }
    // Copying bytes is valid at any offset, whereas writing through a cast pointer would need an
    // aligned address.
    template <typename T>
    void set(int offset, T v) { std::memcpy(bytes + offset, &v, sizeof v); }
    template <typename T>
    T get(int offset)
    {
        T v;
        std::memcpy(&v, bytes + offset, sizeof v);
        return v;
    }
};

TEST(DataItems, RowsShowTheValueOfTheirKind)
{
    struct Case {
        const char* what;
        const char* label;
        tdata_type type;
        uint16_t width;
        uint16_t precision;
        std::function<void(Record&)> fill;
        const char* row;
    };
    // Width pads numbers on the left: 0.9 with width 7 and precision 4 becomes one space and
    // 0.9000. It does not shorten a string. Any nonzero boolean reads as Yes, and a colour outside
    // 0 to 15 leaves the value empty.
    const Case cases[] = {
        {"float", "Alpha", float_type, 7, 4, [](Record& r) { r.set(1, 0.9f); }, "Alpha:  0.9000"},
        {"int", "No. of Inputs", int_type, 5, 0, [](Record& r) { r.set<int16_t>(1, -12); }, "No. of Inputs:   -12"},
        {"word", "W", word_type, 5, 0, [](Record& r) { r.set<uint16_t>(1, 65535); }, "W: 65535"},
        {"unsigned", "U", unsigned_type, 3, 0, [](Record& r) { r.set<uint16_t>(1, 7); }, "U:   7"},
        {"boolean 1", "B", boolean_type, 3, 0, [](Record& r) { r.set<int16_t>(1, 1); }, "B: Yes"},
        {"boolean -3", "B", boolean_type, 3, 0, [](Record& r) { r.set<int16_t>(1, -3); }, "B: Yes"},
        {"boolean 0", "B", boolean_type, 3, 0, [](Record&) {}, "B: No"},
        {"string longer than its width", "F", string_type, 3, 0,
         [](Record& r) { std::strcpy(static_cast<char*>(r.at(1)), "/tmp/long name.wts"); }, "F: /tmp/long name.wts"},
        {"colour 14", "C", color_type, 3, 0, [](Record& r) { r.set<int16_t>(1, 14); }, "C: Yellow      "},
        {"colour 16", "C", color_type, 3, 0, [](Record& r) { r.set<int16_t>(1, 16); }, "C: "},
        {"colour -1", "C", color_type, 3, 0, [](Record& r) { r.set<int16_t>(1, -1); }, "C: "},
        {"unknown kind", "K", static_cast<tdata_type>(9), 3, 0, [](Record& r) { r.set<int16_t>(1, 5); }, "K: "},
    };
    for (const Case& c : cases) {
        // A new record is all zeros, so the case for boolean 0 has nothing to fill in.
        Record r;
        c.fill(r);
        // The limits here are 10 and 0, yet -12 and 65535 are shown in full: limits do not affect
        // the display.
        tcolor_data_obj item(c.label, r.at(1), c.type, c.width, 1, c.precision, 10.0f, 0.0f, 1, "", 1);
        char row[81];
        item.get_display_str(row, 80);
        EXPECT_STREQ(row, c.row) << c.what;
    }
}

// Colour names come from the derived class, so the base class shows the label alone.
TEST(DataItems, PlainTypedItemShowsNoColourAndUnterminatedNamesStayInTheirField)
{
    Record r;
    r.set<int16_t>(1, 14);
    ttyped_data_obj plain("C", r.at(1), color_type, 3, 1, 0, 0.0f, 0.0f, 1, "", 1);
    char row[81];
    plain.get_display_str(row, 80);
    EXPECT_STREQ(row, "C: ");

    // No terminator is left in the record. The text must stop after 64 characters, the most a
    // 65-byte name field can hold, although the record and the row both have room for more.
    std::memset(r.bytes, 'a', sizeof r.bytes);
    tcolor_data_obj name("N", r.at(0), string_type, 30, 1, 0, 0.0f, 0.0f, 1, "*.WTS", 1);
    name.get_display_str(row, 80);
    EXPECT_EQ(std::string(row), "N: " + std::string(64, 'a'));
}

// The limit counts characters without the terminator, so the buffer needs one byte more. With 5,
// the terminator lands in row[5] and row[6] keeps its x; with 0, the terminator alone is written.
TEST(DataItems, DisplayStringIsCutAndTerminated)
{
    Record r;
    r.set(1, 0.9f);
    tcolor_data_obj item("Alpha", r.at(1), float_type, 7, 1, 4, 10.0f, 0.0f, 1, "", 15);
    char row[8];
    std::memset(row, 'x', sizeof row);
    item.get_display_str(row, 5);
    EXPECT_STREQ(row, "Alpha");
    EXPECT_EQ(row[6], 'x');
    item.get_display_str(row, 0);
    EXPECT_STREQ(row, "");
}

TEST(DataItems, SizesEnableAndColourNames)
{
    struct Case {
        tdata_type type;
        int size;
    };
    // The size follows from the kind alone, so no data pointer is needed. A string counts 64
    // characters and the terminator; kinds the base class does not handle, colour included, report
    // 1.
    for (const Case& c : {Case{unsigned_type, 2}, Case{float_type, 4}, Case{word_type, 2}, Case{int_type, 2},
                          Case{boolean_type, 2}, Case{string_type, 65}, Case{color_type, 1},
                          Case{static_cast<tdata_type>(7), 1}}) {
        ttyped_data_obj item("X", nullptr, c.type, 3, 0, 0, 0.0f, 0.0f, 1, "", 1);
        EXPECT_EQ(item.get_data_size(), c.size) << c.type;
    }
    ttyped_data_obj item("X", nullptr, int_type, 3, 0, 0, 0.0f, 0.0f, 1, "", 1);
    item.disable();
    EXPECT_EQ(item.enabled, 0);
    item.enable();
    EXPECT_EQ(item.enabled, 1);
    // Names are padded to one width: Black gets seven spaces, and LightMagenta fills all 12.
    for (const auto& name : color_names)
        EXPECT_EQ(std::strlen(name), 12u);
    EXPECT_STREQ(color_names[0], "Black       ");
    EXPECT_STREQ(color_names[13], "LightMagenta");
}

// Cancelling keeps the field, except that a boolean comes back normalised: 7 counts as Yes and is
// stored as 1. The choice starts at the current value, so one step down from colour 14 gives 15,
// and from Yes gives No. A colour out of range survives a cancel unchanged.
TEST(DataItems, EditorsWriteTheFieldOnlyWhenConfirmed)
{
    using Script = std::function<void(con::HeadlessBackend&)>;
    struct Case {
        const char* what;
        tdata_type type;
        int16_t start;
        Script script;
        int16_t result;
    };
    const Case cases[] = {
        {"number", int_type, 4, [](auto& in) { in.keys("9\r"); }, 9},
        {"number cancelled", int_type, 4, [](auto& in) { in.keys("9\x1b"); }, 4},
        {"boolean to No", boolean_type, 7, [](auto& in) { in.ext(con::scan::down).keys("\r"); }, 0},
        {"boolean cancelled keeps the truth", boolean_type, 7, [](auto& in) { in.keys("\x1b"); }, 1},
        {"colour chosen", color_type, 14, [](auto& in) { in.ext(con::scan::down).keys("\r"); }, 15},
        {"colour cancelled", color_type, 14, [](auto& in) { in.ext(con::scan::down).keys("\x1b"); }, 14},
        {"colour out of range cancelled", color_type, 16, [](auto& in) { in.keys("\x1b"); }, 16},
        {"unknown kind has no editor", static_cast<tdata_type>(8), 3, [](auto&) {}, 3},
    };
    for (const Case& c : cases) {
        Harness h;
        // The keys must be waiting before get_new_value is called, since it does not return until
        // the editor closes.
        c.script(h.in());
        Record r;
        r.set<int16_t>(3, c.start);
        tcolor_data_obj item("Item", r.at(3), c.type, 5, 1, 0, 100.0f, 0.0f, 1, "", 1);
        item.get_new_value();
        EXPECT_EQ(r.get<int16_t>(3), c.result) << c.what;
        // Shows that the closing Enter or Esc was used up; for the unknown kind it shows that no
        // keys were needed.
        EXPECT_EQ(h.in().pending(), 0u) << c.what;
    }
}

TEST(DataItems, ColourDialogIsTitledAndPromptsWithTheLabel)
{
    Harness h;
    Record r;
    r.set<int16_t>(1, 2);
    tcolor_data_obj item("Line Color", r.at(1), color_type, 3, 1, 0, 0.0f, 0.0f, 1, "", 1);
    // With no keys queued, the first wait throws while the dialog is still open, which leaves its
    // title and prompt on the screen for the checks below.
    EXPECT_THROW(item.get_new_value(), con::ScriptExhausted);
    EXPECT_TRUE(screen_has(" VGA Colors "));
    EXPECT_TRUE(screen_has("Select Line Color:"));
}

// insert returns the index of the new item. With a delta of 0 the capacity of 2 cannot grow, so
// the third insert fails, and the refused item still belongs to the caller, who must delete it.
TEST(DataCollection, OwnsItsItemsAndIsFixedWithDeltaZero)
{
    auto* list = new TDataCollection(2, 0);
    int16_t a = 0;
    EXPECT_EQ(list->insert(new tcolor_data_obj("A", &a, int_type, 3, 0, 0, 0, 0, 1, "", 1)), 0);
    EXPECT_EQ(list->insert(new tcolor_data_obj("B", &a, int_type, 3, 0, 0, 0, 0, 1, "", 2)), 1);
    auto* extra = new tcolor_data_obj("C", &a, int_type, 3, 0, 0, 0, 0, 1, "", 3);
    EXPECT_EQ(list->insert(extra), ccNotFound);
    delete extra;
    EXPECT_STREQ(list->item(1)->name, "B");
    // An index past the end yields a null pointer, so a caller has to check before using the item.
    EXPECT_EQ(list->item(2), nullptr);
    delete list;  // the sanitizer build checks that the items went with it
}

TEST(DataItems, LimitedItemIsAnEnabledColourItemWithoutDecimals)
{
    // The items point at these variables and do not copy them. The list is declared later and so
    // is destroyed first.
    int16_t count = 7;
    char name[20] = "A.TRN";
    TDataCollection list(10, 0);
    // The two numbers after the width are the maximum and then the minimum. A null wildcard is
    // stored as an empty string, so it can be compared as text.
    insert_limited_item(&list, {"No. of Inputs", &count, int_type, 5, 1000, 1, nullptr}, 3);
    insert_limited_item(&list, {"Training File Name", name, string_type, 30, 0, 0, "*.TRN"}, 4);
    ASSERT_EQ(list.getCount(), 2);
    const ttyped_data_obj* first = list.item(0);
    // The list hands out base pointers; the cast proves that the item was created as the colour
    // type, which can show and edit colours.
    EXPECT_NE(dynamic_cast<const tcolor_data_obj*>(first), nullptr);
    EXPECT_STREQ(first->name, "No. of Inputs");
    EXPECT_EQ(first->data, &count);
    EXPECT_EQ(first->type, int_type);
    EXPECT_EQ(first->width, 5);
    EXPECT_EQ(first->has_limits, 1);
    EXPECT_EQ(first->precision, 0);
    EXPECT_EQ(first->max_value, 1000.0f);
    EXPECT_EQ(first->min_value, 1.0f);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_STREQ(first->wildcard, "");
    EXPECT_EQ(first->item_number, 3);
    EXPECT_STREQ(list.item(1)->wildcard, "*.TRN");
    EXPECT_EQ(list.item(1)->item_number, 4);
}

}  // namespace
