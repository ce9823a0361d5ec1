/*
 * Supplies the behaviour that views share: drawing, coordinates, state changes and event passing.
 * A view composes a row in a TDrawBuffer, and writeLine() moves it to global coordinates and puts
 * the cells that the clip lets through on the console. Origins are relative to the owner, so
 * positions, exposure and event fetching are all resolved by walking up the owner chain. State
 * bits change through setState(), which also triggers the redraws and focus broadcasts.
 */
#include <cstring>

#include "clip.hpp"
#include "colors.hpp"
#include "eventqueue.hpp"
#include "tui/view.hpp"

// TDrawBuffer

void TDrawBuffer::moveChar(int indent, char c, uint8_t attr, int count)
{
    // Columns outside the buffer are skipped, not an error, so callers may pass a negative indent
    // or too large a count.
    for (int i = indent; i < indent + count && i < maxWidth; ++i)
        if (i >= 0)
            cells_[i] = {static_cast<uint8_t>(c), attr};
}

int TDrawBuffer::moveStr(int indent, const char* str, uint8_t attr)
{
    // Columns left of 0 count although they are not stored: "abcd" at indent -2 stores "cd" in
    // cells 0 and 1 and returns 4. The count stops at the buffer's right end.
    int n = 0;
    for (; str && *str && indent + n < maxWidth; ++str, ++n)
        if (indent + n >= 0)
            cells_[indent + n] = {static_cast<uint8_t>(*str), attr};
    return n;
}

int TDrawBuffer::moveCStr(int indent, const char* str, uint8_t attr, uint8_t hotAttr)
{
    // A tilde switches between the two attributes and takes no column: "~F1~ Help" returns 7, with
    // "F1" in hotAttr. Unlike moveStr(), the count goes on past the buffer's end.
    int n = 0;
    bool hot = false;
    for (; str && *str; ++str) {
        if (*str == '~') {
            hot = !hot;
            continue;
        }
        int i = indent + n++;
        if (i >= 0 && i < maxWidth)
            cells_[i] = {static_cast<uint8_t>(*str), hot ? hotAttr : attr};
    }
    return n;
}

void TDrawBuffer::putChar(int indent, char c)
{
    if (indent >= 0 && indent < maxWidth)
        cells_[indent].ch = static_cast<uint8_t>(c);
}

void TDrawBuffer::putAttribute(int indent, uint8_t attr)
{
    if (indent >= 0 && indent < maxWidth)
        cells_[indent].attr = attr;
}

// TView

TView::TView(const TRect& bounds)
    : origin(bounds.a), size{bounds.b.x - bounds.a.x, bounds.b.y - bounds.a.y}
{
}

TView::~TView()
{
    // The owner must drop its pointer before this view is gone.
    if (owner)
        owner->remove(this);
}

void TView::draw()
{
    for (int y = 0; y < size.y; ++y)
        writeChar(0, y, ' ', tui::color::dialog, size.x);
}

void TView::handleEvent(TEvent& event)
{
    // The event is not cleared, so a derived handler that calls this first can still act on the
    // same click.
    if (event.what == evMouseDown && (options & ofSelectable) && !(state & (sfSelected | sfDisabled)))
        select();
}

void TView::setState(uint16_t aState, bool enable)
{
    uint16_t before = state;
    if (enable)
        state |= aState;
    else
        state &= static_cast<uint16_t>(~aState);
    // The bit is already stored at this point; only the redraws and broadcasts are left out when
    // there is no owner or nothing changed.
    if (!owner || before == state)
        return;
    // A hidden view no longer counts as exposed and cannot paint over itself, so the owner
    // repaints the area it leaves.
    if (aState & sfVisible) {
        if (enable)
            drawView();
        else
            owner->redrawArea(getBounds());
    }
    if (aState & sfFocused)
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

uint16_t TView::dataSize() { return 0; }
void TView::getData(void*) {}
void TView::setData(void*) {}
bool TView::valid(uint16_t) { return true; }

void TView::endModal(uint16_t command)
{
    if (owner)
        owner->endModal(command);
}

uint16_t TView::execute() { return cmCancel; }

void TView::getEvent(TEvent& event)
{
    if (owner)
        owner->getEvent(event);
    else
        tui::fetchEvent(event, this);
}

void TView::putEvent(TEvent& event)
{
    if (owner)
        owner->putEvent(event);
    else
        tui::queueEvent(event);
}

void TView::changeBounds(const TRect& bounds)
{
    // Only the geometry is stored; nothing is redrawn here.
    origin = bounds.a;
    size = {bounds.b.x - bounds.a.x, bounds.b.y - bounds.a.y};
}

uint16_t TView::getHelpCtx() { return helpCtx; }

void TView::drawView()
{
    if (exposed())
        draw();
}

bool TView::exposed() const
{
    // Every view up to the outermost must be visible, and the outermost must also carry sfExposed.
    // A view not yet inserted into a shown tree therefore draws nothing.
    for (const TView* v = this; v; v = v->owner) {
        if (!(v->state & sfVisible))
            return false;
        if (!v->owner)
            return (v->state & sfExposed) != 0;
    }
    return false;
}

TRect TView::getBounds() const { return TRect(origin, origin + size); }

TRect TView::getExtent() const { return TRect(0, 0, size.x, size.y); }

TPoint TView::makeGlobal(TPoint source) const
{
    for (const TView* v = this; v; v = v->owner)
        source = source + v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) const
{
    for (const TView* v = this; v; v = v->owner)
        source = source - v->origin;
    return source;
}

bool TView::mouseInView(TPoint mouse) const { return getExtent().contains(makeLocal(mouse)); }

void TView::select()
{
    if (!(options & ofSelectable) || !owner)
        return;
    if (options & ofTopSelect)
        owner->makeTop(this);
    owner->setCurrent(this);
}

void TView::show() { setState(sfVisible, true); }

void TView::hide() { setState(sfVisible, false); }

void TView::clearEvent(TEvent& event)
{
    // The view that consumed the event leaves its address behind, which is how message() can tell
    // its caller who answered.
    event.what = evNothing;
    event.message.infoPtr = this;
}

void TView::setCursor(int x, int y) { cursor = {x, y}; }
void TView::showCursor() { setState(sfCursorVis, true); }
void TView::hideCursor() { setState(sfCursorVis, false); }
void TView::blockCursor() { setState(sfCursorIns, true); }
void TView::normalCursor() { setState(sfCursorIns, false); }

void TView::writeChar(int x, int y, char c, uint8_t attr, int count)
{
    TDrawBuffer b;
    b.moveChar(0, c, attr, count);
    writeLine(x, y, count, 1, b);
}

void TView::writeStr(int x, int y, const char* str, uint8_t attr)
{
    TDrawBuffer b;
    int n = b.moveStr(0, str, attr);
    writeLine(x, y, n, 1, b);
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& buf)
{
    if (!exposed())
        return;
    tui::Clip clip = tui::clipFor(this);
    TPoint g = makeGlobal({x, y});
    // The same buffer row is repeated on all h rows, and a width or height of 0 or less writes
    // nothing.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w && i < TDrawBuffer::maxWidth; ++i)
            if (clip.visible(g.x + i, g.y + j))
                con::put_cell(g.x + i, g.y + j, buf[i]);
}

void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr)
{
    if (!receiver)
        return nullptr;
    TEvent event;
    event.what = what;
    event.message = {command, infoPtr};
    receiver->handleEvent(event);
    // An event nobody cleared gives null, even when infoPtr was passed in with a value.
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}
