/*
 * Edits one line of text in a fixed, zero-terminated buffer and shows the part that fits between
 * two cells kept for scroll arrows. Key and mouse events change the text, the cursor curPos or the
 * selection, then adjustFirst scrolls and drawView repaints. The selection runs from selStart up
 * to but not including selEnd, and equal ends mean none. Callers move the text in and out with
 * setData and getData.
 */
#include <cstring>

#include "colors.hpp"
#include "tui/inputline.hpp"

namespace {
constexpr char leftArrow = '\x11';
constexpr char rightArrow = '\x10';
}  // namespace

// One byte is added for the terminator and the buffer starts zeroed, so strlen works on it at
// once. A negative length counts as 0.
TInputLine::TInputLine(const TRect& bounds, int aMaxLen)
    : TView(bounds), data(new char[static_cast<size_t>(aMaxLen < 0 ? 1 : aMaxLen + 1)]()), maxLen(aMaxLen < 0 ? 0 : aMaxLen)
{
    state |= sfCursorVis;
    options |= ofSelectable;
}

TInputLine::~TInputLine() { delete[] data; }

void TInputLine::draw()
{
    TDrawBuffer b;
    b.moveChar(0, ' ', tui::color::inputNormal, size.x);
    int len = static_cast<int>(std::strlen(data));
    int room = size.x - 2;
    for (int i = 0; i < room && firstPos + i < len; ++i) {
        int at = firstPos + i;
        bool sel = (state & sfFocused) && at >= selStart && at < selEnd;
        b.moveChar(1 + i, data[at], sel ? tui::color::inputSelected : tui::color::inputNormal, 1);
    }
    if (firstPos > 0)
        b.moveChar(0, leftArrow, tui::color::inputArrow, 1);
    if (len - firstPos > room)
        b.moveChar(size.x - 1, rightArrow, tui::color::inputArrow, 1);
    writeLine(0, 0, size.x, 1, b);
    setCursor(curPos - firstPos + 1, 0);
}

// Scrolls just enough to keep the cursor in the text cells. With size.x 12 the room is 10, so
// curPos 15 moves firstPos from 0 to 6 and the cursor lands in column 10.
void TInputLine::adjustFirst()
{
    int room = size.x - 2;
    if (curPos < firstPos)
        firstPos = curPos;
    else if (room > 0 && curPos - firstPos > room - 1)
        firstPos = curPos - room + 1;
}

void TInputLine::selectAll(bool enable)
{
    selStart = 0;
    selEnd = enable ? static_cast<int>(std::strlen(data)) : 0;
    curPos = selEnd;
    firstPos = 0;
    adjustFirst();
    drawView();
}

// Leaves scrolling and redrawing to the caller.
void TInputLine::deleteSelection()
{
    if (selStart < selEnd) {
        int len = static_cast<int>(std::strlen(data));
        // The extra byte carries the terminator along.
        std::memmove(data + selStart, data + selEnd, static_cast<size_t>(len - selEnd + 1));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

void TInputLine::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (!(state & sfSelected))
        return;
    int len = static_cast<int>(std::strlen(data));
    if (event.what == evMouseDown && mouseInView(event.mouse.where)) {
        if (event.mouse.eventFlags & meDoubleClick) {
            selectAll(true);
        } else {
            int x = makeLocal(event.mouse.where).x;
            // Inverts the layout of draw, where text starts in column 1: with firstPos 5, a click
            // in column 3 gives 7.
            curPos = firstPos + x - 1;
            if (curPos < 0)
                curPos = 0;
            if (curPos > len)
                curPos = len;
            selStart = selEnd = 0;
            adjustFirst();
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;
    bool hadSelection = selStart < selEnd;
    switch (event.keyDown.keyCode) {
    case kbLeft:
        if (curPos > 0)
            --curPos;
        break;
    case kbRight:
        if (curPos < len)
            ++curPos;
        break;
    case kbHome:
        curPos = 0;
        break;
    case kbEnd:
        curPos = len;
        break;
    case kbBack:
        if (hadSelection) {
            deleteSelection();
        } else if (curPos > 0) {
            std::memmove(data + curPos - 1, data + curPos, static_cast<size_t>(len - curPos + 1));
            --curPos;
        }
        break;
    case kbDel:
        if (hadSelection)
            deleteSelection();
        else if (curPos < len)
            std::memmove(data + curPos, data + curPos + 1, static_cast<size_t>(len - curPos));
        break;
    case kbIns:
        setState(sfCursorIns, !(state & sfCursorIns));
        break;
    default: {
        uint8_t ch = event.keyDown.charScan.charCode;
        if (ch < ' ' || ch == 127)
            return;  // not ours: Enter, Esc, Tab, extended keys
        // Typing replaces the selection, so the length must be measured again before the checks
        // below.
        deleteSelection();
        len = static_cast<int>(std::strlen(data));
        // Overwriting keeps the length, so it works in a full line too. At the end of the text the
        // insert branch takes over.
        if ((state & sfCursorIns) && curPos < len) {
            data[curPos++] = static_cast<char>(ch);
        } else if (len < maxLen) {
            std::memmove(data + curPos + 1, data + curPos, static_cast<size_t>(len - curPos + 1));
            data[curPos++] = static_cast<char>(ch);
        }
        break;
    }
    }
    selStart = selEnd = 0;
    adjustFirst();
    drawView();
    clearEvent(event);
}

void TInputLine::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    // Gaining focus selects the whole text, so the next typed character replaces it. Losing focus
    // drops the selection and scrolls back to the start.
    if (aState & sfFocused)
        selectAll(enable);
    else if (aState & sfActive)
        drawView();
}

uint16_t TInputLine::dataSize() { return static_cast<uint16_t>(maxLen + 1); }

// The record needs maxLen + 1 bytes, the size dataSize reports.
void TInputLine::getData(void* rec) { std::memcpy(rec, data, static_cast<size_t>(maxLen + 1)); }

void TInputLine::setData(void* rec)
{
    std::strncpy(data, static_cast<const char*>(rec), static_cast<size_t>(maxLen));
    // strncpy adds no terminator when the source fills maxLen.
    data[maxLen] = '\0';
    selectAll(true);
}
