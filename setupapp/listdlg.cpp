/*
 * Shows the enabled items of a list and edits the picked one, round after round. Each round builds
 * a new tlist_dialog, whose filtered collection borrows the item pointers of the full list. A pick
 * in the list box ends the dialog with cmListSelect, getData turns the row back into a full-list
 * position, and the processing function edits that item.
 */
#include "setupapp/listdlg.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "setupapp/dialogs.hpp"
#include "tui/controls.hpp"

namespace {
constexpr int list_content_width = 50;
// Further rows are reached by scrolling: 20 enabled items give min(20, 14) = 14 rows.
constexpr int max_visible_rows = 14;

// Supplies the frame while the TDialog base is being built. The count is dropped here, because
// enabled_count is initialised only after the base and would lose it.
TRect list_frame(const char* title, const char* text, const tlist_box_data& d)
{
    int16_t count;
    return display_rect(static_cast<int>(std::strlen(title)), static_cast<int>(std::strlen(text)), d, count);
}
}  // namespace

tlist_box::tlist_box(const TRect& bounds, TScrollBar* scroll_bar) : TListBox(bounds, 1, scroll_bar) {}

void tlist_box::pick()
{
    // An empty list has no row to pick, so the dialog stays open.
    if (range <= 0)
        return;
    selected = focused;
    endModal(cmListSelect);
}

void tlist_box::handleEvent(TEvent& event)
{
    if (event.what == evKeyDown) {
        uint16_t key = event.keyDown.keyCode;
        if (key == kbEnter || event.keyDown.charScan.charCode == ' ') {
            pick();
            clearEvent(event);
            return;
        }
        // Only these keys reach the base class. Other keys are neither used nor cleared, so the
        // dialog can still act on them.
        for (uint16_t k : {kbEsc, kbHome, kbUp, kbPgUp, kbEnd, kbDown, kbPgDn, kbCtrlPgDn, kbCtrlPgUp})
            if (key == k) {
                TListBox::handleEvent(event);
                return;
            }
        return;
    }
    if (event.what == evMouseDown && (event.mouse.eventFlags & meDoubleClick)) {
        // The click focuses the row under it; the double click picks it.
        TEvent click = event;
        // The flag is removed in a copy, so the base class sees an ordinary click.
        click.mouse.eventFlags = 0;
        TListBox::handleEvent(click);
        pick();
        clearEvent(event);
        return;
    }
    TListBox::handleEvent(event);
}

uint16_t tlist_box::dataSize() { return sizeof(tlist_box_data); }

void tlist_box::getData(void* rec)
{
    auto* d = static_cast<tlist_box_data*>(rec);
    d->focused = focused;
    d->selected = selected;
}

void tlist_box::setData(void* rec)
{
    auto* d = static_cast<tlist_box_data*>(rec);
    // The list goes in first, since the focused number refers to a row of it.
    newList(d->items);
    focusItemNum(d->focused);
    selected = d->selected;
}

void tdata_list_box::getText(char* dest, short item, short maxLen)
{
    auto* list = static_cast<TDataCollection*>(items);
    ttyped_data_obj* p = list ? list->item(item) : nullptr;
    if (p)
        p->get_display_str(dest, maxLen);
    else
        dest[0] = '\0';
}

TRect display_rect(int title_length, int text_length, const tlist_box_data& d, int16_t& count)
{
    count = 0;
    for (int i = 0; i < d.items->getCount(); ++i)
        if (d.items->item(i)->enabled)
            ++count;
    return the_rect(count, list_content_width, title_length, text_length);
}

tlist_dialog::tlist_dialog(const char* title, const char* text, tlist_box_data* d, int limit)
    : TDialog(list_frame(title, text, *d), title)
{
    // Only the count is wanted here; the frame was already used for the base.
    display_rect(0, 0, *d, enabled_count);
    int w = size.x;
    int h = size.y;
    // With a delta of 0 the collection does not grow, so limit must cover all enabled items.
    filtered.items = new TDataCollection(static_cast<int16_t>(limit), 0);
    filtered.focused = 0;
    filtered.selected = -1;
    for (int i = 0; i < d->items->getCount(); ++i) {
        ttyped_data_obj* p = d->items->item(i);
        if (!p->enabled)
            continue;
        // With items 1 and 3 of five disabled (0-based) and d->focused 3, items 0, 2 and 4 become
        // rows 0, 1 and 2, and the focus lands on row 1.
        ccIndex row = filtered.items->insert(p);
        // The row of the focused item, or of the nearest enabled one before it.
        if (row != ccNotFound && i <= d->focused)
            filtered.focused = static_cast<int16_t>(row);
    }
    int rows = std::min<int>(enabled_count, max_visible_rows);
    // The bar reaches one row beyond the list box at both ends.
    auto* bar = new TScrollBar(TRect(w - 3, 2, w - 2, rows + 4));
    insert(bar);
    list_box = new tdata_list_box(TRect(2, 3, w - 5, rows + 3), bar);
    insert(list_box);
    char label[256];
    std::snprintf(label, sizeof label, "~S~elect (Enter) %s: ", text);
    insert(new TLabel(TRect(2, 2, w - 5, 3), label, list_box));
    insert(new TButton(TRect(w / 2 - 9, h - 3, w / 2 + 9, h - 1), "E~x~it (Esc)", cmCancel, bfNormal));
    list_box->setData(&filtered);
    list_box->select();
}

tlist_dialog::~tlist_dialog()
{
    // The items belong to the full list.
    filtered.items->removeAll();
    // A collection that still held the items would free them here and leave the full list with
    // dangling pointers.
    delete filtered.items;
}

void tlist_dialog::getData(void* rec)
{
    list_box->getData(&filtered);
    auto* d = static_cast<tlist_box_data*>(rec);
    // The item's own number undoes the filtering: a row showing item_number 3 gives position 2.
    if (ttyped_data_obj* p = filtered.items->item(filtered.focused))
        d->focused = static_cast<int16_t>(p->item_number - 1);
    if (ttyped_data_obj* p = filtered.items->item(filtered.selected))
        d->selected = static_cast<int16_t>(p->item_number - 1);
}

void list_dialog(const char* title, const char* text, tlist_box_data* d, int limit, processing_fn fn)
{
    int16_t item = 1;
    for (;;) {
        d->focused = static_cast<int16_t>(item - 1);
        // Building the dialog anew each round shows edited values and any change in which items
        // are enabled, with the focus on the last pick.
        auto* dlg = new tlist_dialog(title, text, d, limit);
        uint16_t result = desk_top->execView(dlg);
        if (result != cmListSelect) {
            delete dlg;
            return;
        }
        dlg->getData(d);
        item = static_cast<int16_t>(d->selected + 1);
        fn(d, item);
        delete dlg;
    }
}

void standard_processing(tlist_box_data* d, int16_t item)
{
    // The call is virtual, so a colour item opens its own editor.
    if (ttyped_data_obj* p = d->items->item(item - 1))
        p->get_new_value();
}
