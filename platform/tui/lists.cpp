/*
 * Draws scroll bars and scrolling lists in one or more columns, and keeps a list and its vertical
 * bar in step. Moving the focus sets the bar's value, and a changed bar value is broadcast through
 * the owner to the list, which then moves its focus. TListViewer handles layout, keys and clicks
 * and asks getText for the text of an item, which TListBox supplies from a collection it points
 * to. The range must be set before the focus, since focusItemNum clamps against it.
 */
#include <algorithm>
#include <cstring>

#include "colors.hpp"
#include "tui/lists.hpp"

namespace {
constexpr char upArrow = '\x1e', downArrow = '\x1f', leftArrow = '\x11', rightArrow = '\x10';
constexpr char track = '\xb1', thumb = '\xfe', columnBar = '\xb3';
}  // namespace

// TScrollBar

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {}

int TScrollBar::length() const { return size.x == 1 ? size.y : size.x; }

// Maps the value onto the cells between the arrows, 1 to length - 2, rounding to the nearest. For
// length 10 and a range of 0 to 100 the span is 7, so 50 gives 1 + (350 + 50) / 100 = 5 and 100
// gives 8. An empty range or a bar too short for travel puts the thumb at 1.
int TScrollBar::getPos() const
{
    int span = length() - 3;
    if (maxVal <= minVal || span <= 0)
        return 1;
    return 1 + ((value - minVal) * span + (maxVal - minVal) / 2) / (maxVal - minVal);
}

void TScrollBar::draw()
{
    bool vertical = size.x == 1;
    int len = length();
    TDrawBuffer b;
    b.moveChar(0, track, tui::color::scrollBar, len);
    b.putChar(0, vertical ? upArrow : leftArrow);
    b.putChar(len - 1, vertical ? downArrow : rightArrow);
    if (len > 2)
        b.moveChar(getPos(), thumb, tui::color::scrollThumb, 1);
    if (!vertical) {
        writeLine(0, 0, len, 1, b);
        return;
    }
    // The vertical bar is built as a row and then written one cell per line.
    for (int y = 0; y < len; ++y) {
        TDrawBuffer cellBuf;
        cellBuf.moveChar(0, static_cast<char>(b[y].ch), b[y].attr, 1);
        writeLine(0, y, 1, 1, cellBuf);
    }
}

void TScrollBar::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (event.what != evMouseDown || !mouseInView(event.mouse.where))
        return;
    TPoint p = makeLocal(event.mouse.where);
    int at = size.x == 1 ? p.y : p.x;
    int pos = getPos();
    if (at == 0)
        setValue(value - arStep);
    else if (at == length() - 1)
        setValue(value + arStep);
    else if (at < pos)
        setValue(value - pgStep);
    else if (at > pos)
        setValue(value + pgStep);
    // A click on the thumb itself changes nothing but is still used up.
    clearEvent(event);
}

// setRange, setStep and setValue all end here. A maximum below the minimum is raised to it, since
// std::clamp needs ordered bounds.
void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep)
{
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    bool changed = aValue != value;
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    drawView();
    // Broadcast only on a change and after the fields are stored, as the list's handler reads
    // value.
    if (changed)
        message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::setRange(int aMin, int aMax) { setParams(value, aMin, aMax, pgStep, arStep); }

void TScrollBar::setStep(int aPgStep, int aArStep) { setParams(value, minVal, maxVal, aPgStep, aArStep); }

void TScrollBar::setValue(int aValue) { setParams(aValue, minVal, maxVal, pgStep, arStep); }

// TListViewer

TListViewer::TListViewer(const TRect& bounds, uint16_t aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), numCols(static_cast<short>(aNumCols ? aNumCols : 1))
{
    options |= ofSelectable;
    if (vScrollBar)
        vScrollBar->setStep(size.y * numCols, 1);
}

void TListViewer::getText(char* dest, short, short) { dest[0] = '\0'; }

bool TListViewer::isSelected(short item) { return item == focused; }

void TListViewer::selectItem(short) { message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::draw()
{
    int colWidth = std::max(size.x / numCols, 1);
    bool active = (state & sfFocused) != 0;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', tui::color::listNormal, size.x);
        for (int col = 0; col < numCols; ++col) {
            int x = col * colWidth;
            // Items run down each column first: with size.y 5 and topItem 0, row 2 of column 1
            // shows item 7.
            int item = topItem + col * size.y + y;
            if (item < range) {
                uint8_t attr = tui::color::listNormal;
                if (item == focused)
                    attr = active ? tui::color::listFocused : tui::color::listFocusedPassive;
                else if (isSelected(static_cast<short>(item)))
                    attr = tui::color::listSelected;
                b.moveChar(x, ' ', attr, colWidth);
                char text[TDrawBuffer::maxWidth];
                // One cell is left blank before the text and, with several columns, one more is
                // kept for the divider. The upper limit leaves space for the terminator in text.
                int room = std::min(colWidth - (numCols > 1 ? 2 : 1), TDrawBuffer::maxWidth - 1);
                text[0] = '\0';
                if (room > 0)
                    getText(text, static_cast<short>(item), static_cast<short>(room));
                text[std::max(room, 0)] = '\0';
                b.moveStr(x + 1, text, attr);
            }
            if (numCols > 1 && col + 1 < numCols)
                b.moveChar(x + colWidth - 1, columnBar, tui::color::listNormal, 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TListViewer::focusItem(short item)
{
    focused = item;
    int page = size.y * numCols;
    // One column scrolls just far enough to show the item. Several columns move topItem to a
    // multiple of size.y: with size.y 5, two columns and topItem 0, item 12 gives 12 - 2 - 5 = 5,
    // so items 5 to 14 show.
    if (item < topItem)
        topItem = static_cast<short>(numCols == 1 ? item : item - item % size.y);
    else if (item >= topItem + page)
        topItem = static_cast<short>(numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1));
    if (topItem < 0)
        topItem = 0;
    // focused is already set here, so the bar's broadcast finds both equal and does not start
    // another round.
    if (vScrollBar)
        vScrollBar->setValue(item);
    drawView();
}

void TListViewer::focusItemNum(short item)
{
    if (range <= 0)
        return;
    focusItem(static_cast<short>(std::clamp<int>(item, 0, range - 1)));
}

// Shrinking the list pulls the focus to the last item, or to 0 when empty, before the bar gets the
// new limits.
void TListViewer::setRange(short aRange)
{
    range = aRange < 0 ? 0 : aRange;
    if (focused >= range)
        focused = static_cast<short>(range > 0 ? range - 1 : 0);
    if (topItem > focused)
        topItem = focused;
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, std::max(range - 1, 0), vScrollBar->pgStep, vScrollBar->arStep);
    drawView();
}

// The bar's page step is the number of items that fit in view, so it changes with the size.
void TListViewer::changeBounds(const TRect& bounds)
{
    TView::changeBounds(bounds);
    if (vScrollBar)
        vScrollBar->setStep(size.y * numCols, 1);
}

void TListViewer::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        if (!mouseInView(event.mouse.where))
            return;
        TPoint p = makeLocal(event.mouse.where);
        int colWidth = std::max(size.x / numCols, 1);
        int item = topItem + (p.x / colWidth) * size.y + p.y;
        if (item < range) {
            focusItem(static_cast<short>(item));
            if (event.mouse.eventFlags & meDoubleClick)
                selectItem(focused);
        }
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast) {
        // Other bars may broadcast too, so the sender is compared. The event is left uncleared for
        // other views.
        if (event.message.command == cmScrollBarChanged && event.message.infoPtr == vScrollBar && vScrollBar &&
            vScrollBar->value != focused)
            focusItemNum(static_cast<short>(vScrollBar->value));
        return;
    }
    if (event.what != evKeyDown)
        return;
    if (event.keyDown.charScan.charCode == ' ' && focused < range) {
        selectItem(focused);
        clearEvent(event);
        return;
    }
    int page = size.y * numCols;
    int item;
    switch (event.keyDown.keyCode) {
    case kbUp: item = focused - 1; break;
    case kbDown: item = focused + 1; break;
    // A single column leaves Left and Right unhandled.
    case kbRight:
        if (numCols == 1)
            return;
        item = focused + size.y;
        break;
    case kbLeft:
        if (numCols == 1)
            return;
        item = focused - size.y;
        break;
    case kbPgDn: item = focused + page; break;
    case kbPgUp: item = focused - page; break;
    // Home and End stay within the visible page, while the Ctrl keys below span the whole list.
    case kbHome: item = topItem; break;
    case kbEnd: item = topItem + page - 1; break;
    case kbCtrlPgDn: item = range - 1; break;
    case kbCtrlPgUp: item = 0; break;
    default: return;
    }
    // Clamping before the cast stops a large sum from wrapping in a short; focusItemNum then
    // applies the real range.
    focusItemNum(static_cast<short>(std::clamp(item, -1, 32767)));
    clearEvent(event);
}

void TListViewer::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    if (aState & (sfFocused | sfActive))
        drawView();
}

// TListBox

TListBox::TListBox(const TRect& bounds, uint16_t aNumCols, TScrollBar* aScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aScrollBar)
{
}

void TListBox::getText(char* dest, short item, short maxLen)
{
    // A missing list or entry yields empty text. dest needs maxLen + 1 bytes.
    const auto* s = items ? static_cast<const char*>(items->at(item)) : nullptr;
    std::strncpy(dest, s ? s : "", static_cast<size_t>(maxLen));
    dest[maxLen] = '\0';
}

// Keeps only the pointer and frees no previous list. Focus and top are reset first, so setRange
// gives the bar position 0.
void TListBox::newList(TCollection* aList)
{
    items = aList;
    focused = 0;
    topItem = 0;
    setRange(static_cast<short>(aList ? aList->getCount() : 0));
}

uint16_t TListBox::dataSize() { return sizeof(TListBoxRec); }

void TListBox::getData(void* rec)
{
    auto* r = static_cast<TListBoxRec*>(rec);
    r->items = items;
    r->selection = static_cast<uint16_t>(focused);
}

void TListBox::setData(void* rec)
{
    auto* r = static_cast<TListBoxRec*>(rec);
    newList(r->items);
    focusItemNum(static_cast<short>(r->selection));
}
