// The list dialog: a scrolling list of setup items, each pick handed to its editor.
#pragma once
#include <cstdint>

#include "setupapp/dataitems.hpp"
#include "tui/lists.hpp"
#include "tui/window.hpp"

// A list box's pick ends the list dialog with this command.
constexpr uint16_t cmListSelect = 300;

// A list of items with its focused and last picked positions (0-based in
// the full list, hidden items included).
struct tlist_box_data {
    TDataCollection* items;
    int16_t focused;
    int16_t selected;
};

// Carries out the edit of the picked item (1-based number in d->items).
using processing_fn = void (*)(tlist_box_data* d, int16_t item);

// A one-column list box: Enter, Space or a double click pick the focused row.
class tlist_box : public TListBox {
public:
    tlist_box(const TRect& bounds, TScrollBar* scroll_bar);
    void handleEvent(TEvent& event) override;
    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;

    int16_t selected = -1;

private:
    void pick();
};

// Rows read "name: value" of the items.
class tdata_list_box : public tlist_box {
public:
    using tlist_box::tlist_box;
    void getText(char* dest, short item, short maxLen) override;
};

// The enabled items of a list in a scrolling box with an Exit button.
class tlist_dialog : public TDialog {
public:
    tlist_dialog(const char* title, const char* text, tlist_box_data* d, int limit);
    ~tlist_dialog() override;
    // Stores the focused and picked rows as full-list positions.
    void getData(void* rec) override;

    tlist_box_data filtered;
    tdata_list_box* list_box = nullptr;
    int16_t enabled_count = 0;
};

// Counts the enabled items into count and gives the list dialog's frame.
TRect display_rect(int title_length, int text_length, const tlist_box_data& d, int16_t& count);

// Shows the list until Esc or Exit, handing every pick to fn.
void list_dialog(const char* title, const char* text, tlist_box_data* d, int limit, processing_fn fn);
void standard_processing(tlist_box_data* d, int16_t item);
