/*
 * Supplies the events that the group loop handles and translates between letters and Alt key
 * codes. fetchEvent first empties the queue of events put there by views; only when it is empty
 * does it place the hardware cursor and block on the console. Console input is then converted into
 * a TEvent. The queue is shared by the whole program.
 */
#include <cctype>
#include <deque>

#include "console/console.hpp"
#include "eventqueue.hpp"
#include "tui/view.hpp"

uint16_t getAltCode(char c)
{
    // The scan code fills the high byte and the low byte stays zero, which is how getAltChar tells
    // an Alt key from a typed character.
    return static_cast<uint16_t>(con::scan::alt_letter(c) << 8);
}

char getAltChar(uint16_t keyCode)
{
    if ((keyCode & 0xff) != 0)
        return 0;
    char c = con::scan::letter_of_alt(static_cast<uint8_t>(keyCode >> 8));
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

namespace tui {
namespace {

std::deque<TEvent>& queue()
{
    // Built on the first call, so it exists even if an event is queued during static
    // initialisation.
    static std::deque<TEvent> q;
    return q;
}

// Keys that a backend may deliver without their scan code.
uint8_t scanOf(uint8_t ch)
{
    switch (ch) {
    case '\r': return con::scan::enter;
    case 27: return con::scan::esc;
    case 8: return con::scan::backspace;
    case '\t': return con::scan::tab;
    case ' ': return con::scan::space;
    default: return 0;
    }
}

void convert(const con::InputEvent& in, TEvent& out)
{
    out = TEvent{};
    if (in.kind == con::InputEvent::Kind::key) {
        out.what = evKeyDown;
        out.keyDown.charScan.charCode = in.key.ch;
        // Comparisons with whole key codes such as kbEnter need the scan code too, so a missing
        // one is filled in from the character.
        out.keyDown.charScan.scanCode = in.key.scan ? in.key.scan : scanOf(in.key.ch);
    } else if (in.kind == con::InputEvent::Kind::mouse) {
        switch (in.mouse.action) {
        case con::MouseAction::press: out.what = evMouseDown; break;
        case con::MouseAction::release: out.what = evMouseUp; break;
        case con::MouseAction::move: out.what = evMouseMove; break;
        }
        out.mouse.where = {in.mouse.x, in.mouse.y};
        out.mouse.buttons = in.mouse.buttons;
        out.mouse.eventFlags = in.mouse.double_click ? meDoubleClick : 0;
    }
}

// The deepest focused view along the current chain.
const TView* focusedView(const TView* root)
{
    const TView* v = root;
    for (;;) {
        auto* g = dynamic_cast<const TGroup*>(v);
        // Stops at a group whose current child lacks the focus; that group is then the answer.
        if (!g || !g->current || !g->current->getState(sfFocused))
            return v;
        v = g->current;
    }
}

void placeCursor(const TView* root)
{
    const TView* v = focusedView(root);
    if (v && v->getState(sfCursorVis) && v->exposed() && v->cursor.x >= 0 && v->cursor.x < v->size.x &&
        v->cursor.y >= 0 && v->cursor.y < v->size.y) {
        TPoint g = v->makeGlobal(v->cursor);
        // View coordinates start at 0 and the console's at 1, so the top left cell is (1, 1).
        con::goto_xy(g.x + 1, g.y + 1);
        con::set_cursor(v->getState(sfCursorIns) ? con::CursorShape::block : con::CursorShape::normal);
    } else {
        con::set_cursor(con::CursorShape::hidden);
    }
}

}  // namespace

void fetchEvent(TEvent& event, TView* root)
{
    if (!queue().empty()) {
        event = queue().front();
        queue().pop_front();
        return;
    }
    // A null root has no focused view and simply hides the cursor.
    placeCursor(root);
    // Nothing runs on a timer, so the wait has no limit.
    convert(con::next_event(-1), event);
}

void queueEvent(const TEvent& event) { queue().push_back(event); }

void discardQueuedEvents() { queue().clear(); }

}  // namespace tui
