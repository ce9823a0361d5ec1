/*
 * Implements framed windows and dialogs. A window inserts a frame of its own size, and the frame
 * looks back at its owner for the title and flags it draws. A click on the close box is queued as
 * cmClose with the window as target; the window then deletes itself or, when modal, queues
 * cmCancel instead. A modal dialog ends its loop on such answer commands, and Esc and Enter are
 * translated into cmCancel and a cmDefault broadcast.
 */
#include <string>

#include "colors.hpp"
#include "tui/window.hpp"

namespace {
// Border characters: corners, horizontal, vertical.
struct Border {
    char tl, tr, bl, br, h, v;
};
constexpr Border doubleBorder{'\xc9', '\xbb', '\xc8', '\xbc', '\xcd', '\xba'};
constexpr Border singleBorder{'\xda', '\xbf', '\xc0', '\xd9', '\xc4', '\xb3'};
constexpr int closeBoxX = 2;  // columns 2 to 4: "[\xfe]"
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {}

void TFrame::draw()
{
    bool active = state & sfActive;
    const Border& b = active ? doubleBorder : singleBorder;
    uint8_t attr = active ? tui::color::frameActive : tui::color::framePassive;
    int w = size.x;
    TDrawBuffer line;
    line.moveChar(0, b.h, attr, w);
    line.putChar(0, b.tl);
    line.putChar(w - 1, b.tr);
    auto* win = dynamic_cast<TWindow*>(owner);
    if (win && !win->title.empty()) {
        std::string t = " " + win->title + " ";
        // Keeps at least five columns free on each side of the title. At width 30 the room is 20,
        // and "Setup" with its blanks is 7 long and starts at column 11.
        int room = w - 10;
        if (room > 0) {
            if (static_cast<int>(t.size()) > room)
                t.resize(static_cast<size_t>(room));
            line.moveStr((w - static_cast<int>(t.size())) / 2, t.c_str(), attr);
        }
    }
    // The box is shown under the same active and wfClose conditions that handleEvent() tests
    // before it accepts a click.
    if (win && (win->flags & wfClose) && active && w > closeBoxX + 4) {
        line.moveStr(closeBoxX, "[ ]", attr);
        line.moveChar(closeBoxX + 1, '\xfe', tui::color::closeBox, 1);
    }
    writeLine(0, 0, w, 1, line);
    TDrawBuffer middle;
    middle.moveChar(0, ' ', tui::color::dialog, w);
    middle.moveChar(0, b.v, attr, 1);
    middle.moveChar(w - 1, b.v, attr, 1);
    writeLine(0, 1, w, size.y - 2, middle);
    TDrawBuffer bottom;
    bottom.moveChar(0, b.h, attr, w);
    bottom.putChar(0, b.bl);
    bottom.putChar(w - 1, b.br);
    writeLine(0, size.y - 1, w, 1, bottom);
}

void TFrame::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (event.what != evMouseDown)
        return;
    TPoint p = makeLocal(event.mouse.where);
    auto* win = dynamic_cast<TWindow*>(owner);
    if (win && (win->flags & wfClose) && (state & sfActive) && p.y == 0 && p.x >= closeBoxX && p.x <= closeBoxX + 2) {
        TEvent close;
        close.what = evCommand;
        // The owner goes along as target, so other windows that see this command leave it alone.
        close.message = {cmClose, owner};
        putEvent(close);
        clearEvent(event);
    }
}

void TFrame::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    // Border style, colour and close box all depend on sfActive, so a change needs a repaint.
    if (aState & sfActive)
        drawView();
}

TWindow::TWindow(const TRect& bounds, const char* aTitle, short aNumber)
    : TGroup(bounds), title(aTitle ? aTitle : ""), number(aNumber)
{
    options |= ofSelectable | ofTopSelect;
    frame = new TFrame(getExtent());
    insert(frame);
}

void TWindow::close()
{
    // The object may be gone when this returns, so callers must not touch its members afterwards.
    if (valid(cmClose))
        delete this;
}

void TWindow::handleEvent(TEvent& event)
{
    // Subviews get the event first; Tab moves the selection only if none of them consumed it.
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmClose &&
        (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
        // Must come before close(), because clearEvent() uses this object.
        clearEvent(event);
        // A modal window is not deleted here, since its modal loop is still running on it.
        if (state & sfModal) {
            TEvent cancel;
            cancel.what = evCommand;
            cancel.message = {cmCancel, nullptr};
            putEvent(cancel);
        } else {
            close();
        }
        // Nothing below may run, as close() may have deleted the window.
        return;
    }
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab) {
            selectNext(event.keyDown.keyCode == kbShiftTab);
            clearEvent(event);
        }
    }
}

void TWindow::setState(uint16_t aState, bool enable)
{
    TGroup::setState(aState, enable);
    // Selection drives the active state. The nested call passes sfActive alone, so it does not
    // recurse further.
    if (aState & sfSelected)
        setState(sfActive, enable);
}

TDialog::TDialog(const TRect& bounds, const char* aTitle) : TWindow(bounds, aTitle, wnNoNumber)
{
    flags = wfMove | wfClose;
}

void TDialog::handleEvent(TEvent& event)
{
    // The window may have deleted itself in this call. The event is then evNothing, so neither
    // branch below touches a member.
    TWindow::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            TEvent cancel;
            cancel.what = evCommand;
            cancel.message = {cmCancel, nullptr};
            putEvent(cancel);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            message(this, evBroadcast, cmDefault, nullptr);
            clearEvent(event);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // Outside a modal loop the command stays uncleared, so other handlers can still
            // receive it.
            if (state & sfModal) {
                endModal(event.message.command);
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    }
}

// Cancelling must work even when a subview would reject its contents, so the group is not asked.
bool TDialog::valid(uint16_t command) { return command == cmCancel || TGroup::valid(command); }
