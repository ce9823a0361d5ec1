/*
 * Implements a group of labelled items laid out in columns, with radio buttons and check boxes as
 * its two variants. The base class handles layout, mouse, arrow keys and hot keys, and changes its
 * 16-bit value only through the hooks press and movedTo or through setData. The variants supply
 * those hooks, mark and the icon to draw. For radio buttons the value is an item index, for check
 * boxes a set of bits.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "colors.hpp"
#include "hotkey.hpp"
#include "tui/cluster.hpp"

// Copies the text, so the caller's string need not outlive the item. The destructor frees only
// this copy and not the items linked behind it.
TSItem::TSItem(const char* aValue, TSItem* aNext) : value(nullptr), next(aNext)
{
    const char* s = aValue ? aValue : "";
    value = new char[std::strlen(s) + 1];
    std::strcpy(value, s);
}

TSItem::~TSItem() { delete[] value; }

// TCluster

TCluster::TCluster(const TRect& bounds, TSItem* aStrings) : TView(bounds)
{
    options |= ofSelectable | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    // Takes over the list: each label is copied and its item deleted, so callers must not use the
    // items afterwards. The link is read before the delete.
    while (aStrings) {
        TSItem* next = aStrings->next;
        strings.emplace_back(aStrings->value);
        delete aStrings;
        aStrings = next;
    }
}

int TCluster::column(int item) const
{
    int width = 0;
    for (const std::string& s : strings)
        width = std::max(width, tui::cstrlen(s.c_str()));
    int rows = std::max(size.y, 1);
    // Items fill a column downwards before the next one starts. The 6 extra cells are 5 for the
    // icon and 1 as a gap: with 3 rows and a widest label of 8, item 4 is in column 1 and starts
    // at x = 14.
    return (item / rows) * (width + 6);
}

int TCluster::findSel(TPoint local) const
{
    if (!getExtent().contains(local))
        return -1;
    int rows = std::max(size.y, 1);
    for (int i = 0; i < count(); ++i) {
        int x = column(i);
        // The index may lie past the last item; column only calculates with it and reads no label
        // there.
        int next = column(i + rows);
        if (i % rows == local.y && local.x >= x && local.x < next)
            return i;
    }
    return -1;
}

void TCluster::drawBox(const char* icon, char marker)
{
    int rows = std::max(size.y, 1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', tui::color::clusterNormal, size.x);
        // One screen row holds every rows-th item: with 3 rows, row 1 shows items 1, 4, 7 and so
        // on.
        for (int item = y; item < count(); item += rows) {
            int x = column(item);
            uint8_t attr = (item == sel && (state & sfFocused)) ? tui::color::clusterFocused : tui::color::clusterNormal;
            b.moveStr(x, icon, attr);
            if (mark(item))
                b.putChar(x + 2, marker);
            b.moveCStr(x + 5, strings[static_cast<size_t>(item)].c_str(), attr, tui::color::clusterHot);
        }
        writeLine(0, y, size.x, 1, b);
    }
    // Puts the cursor on the marker cell, the middle of the five-character icon.
    setCursor(column(sel) + 2, sel % rows);
}

void TCluster::draw() {}

void TCluster::movedTo(int) {}

void TCluster::moveSel(int item)
{
    sel = item;
    // The hook runs before the redraw, so a value it changes is already shown. The item is not
    // range-checked here; callers pass a valid index.
    movedTo(item);
    drawView();
}

void TCluster::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        int item = findSel(makeLocal(event.mouse.where));
        if (item >= 0) {
            moveSel(item);
            press(item);
            drawView();
        }
        // A click that hits no item is used up as well.
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || count() == 0)
        return;
    bool focused = state & sfFocused;
    int rows = std::max(size.y, 1);
    if (focused) {
        // Up and Down wrap round at the ends, while Left and Right stay put when there is no item
        // to go to. With 5 items in 3 rows, Right moves from 1 to 4 but does nothing from 2, since
        // 2 + 3 is past the end.
        switch (event.keyDown.keyCode) {
        case kbUp:
            moveSel(sel > 0 ? sel - 1 : count() - 1);
            clearEvent(event);
            return;
        case kbDown:
            moveSel(sel + 1 < count() ? sel + 1 : 0);
            clearEvent(event);
            return;
        case kbRight:
            if (sel + rows < count())
                moveSel(sel + rows);
            clearEvent(event);
            return;
        case kbLeft:
            if (sel - rows >= 0)
                moveSel(sel - rows);
            clearEvent(event);
            return;
        default:
            break;
        }
        if (event.keyDown.charScan.charCode == ' ') {
            press(sel);
            drawView();
            clearEvent(event);
            return;
        }
    }
    uint8_t ch = event.keyDown.charScan.charCode;
    // An unfocused cluster takes plain letters only in the post-process phase, after the focused
    // view has had its chance to use them as input. Alt combinations are accepted in any phase.
    bool plainCounts = focused || (owner && owner->phase == phPostProcess);
    for (int i = 0; i < count(); ++i) {
        char hot = tui::hotKey(strings[static_cast<size_t>(i)].c_str());
        if (!hot)
            continue;
        // Only the typed character is converted to upper case, so the plain match depends on
        // hotKey returning capitals.
        if (event.keyDown.keyCode == getAltCode(hot) ||
            (plainCounts && ch != 0 && std::toupper(ch) == static_cast<unsigned char>(hot))) {
            select();
            moveSel(i);
            press(i);
            drawView();
            clearEvent(event);
            return;
        }
    }
}

void TCluster::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    // The selected item is drawn in another colour while the cluster has the focus, so a change of
    // focus needs a redraw.
    if (aState & (sfFocused | sfActive))
        drawView();
}

uint16_t TCluster::dataSize() { return sizeof(uint16_t); }

void TCluster::getData(void* rec) { std::memcpy(rec, &value, sizeof value); }

void TCluster::setData(void* rec)
{
    std::memcpy(&value, rec, sizeof value);
    drawView();
}

// TRadioButtons

void TRadioButtons::draw() { drawBox(" ( ) ", '\x07'); }

bool TRadioButtons::mark(int item) { return item == value; }

void TRadioButtons::press(int item) { value = static_cast<uint16_t>(item); }

// Moving onto an item also chooses it, so the arrow keys change the value without a press of the
// space bar.
void TRadioButtons::movedTo(int item) { value = static_cast<uint16_t>(item); }

void TRadioButtons::setData(void* rec)
{
    TCluster::setData(rec);
    // The selection follows the new value. The base class has already drawn with the old
    // selection, hence the second redraw.
    sel = value;
    drawView();
}

// TCheckBoxes

void TCheckBoxes::draw() { drawBox(" [ ] ", 'X'); }

// Item n is bit n of the value: 5 marks items 0 and 2. Items from 16 on have no bit, so they are
// never marked and press ignores them.
bool TCheckBoxes::mark(int item) { return item < 16 && (value & (1u << item)); }

void TCheckBoxes::press(int item)
{
    if (item < 16)
        value = static_cast<uint16_t>(value ^ (1u << item));
}
