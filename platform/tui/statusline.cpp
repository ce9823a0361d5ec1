/*
 * Draws a one-row bar of key hints and turns a click or key press on a hint into a command event.
 * Hints are linked lists hung on definitions, each covering a range of help contexts. update()
 * selects the list for the owner's current context, and draw(), itemAt() and handleEvent() then
 * work on that list. The line deletes its definitions and they delete their items, so whatever is
 * chained in with operator+ must come from new and belong to one chain only.
 */
#include <cstring>

#include "colors.hpp"
#include "hotkey.hpp"
#include "tui/statusline.hpp"

TStatusItem::TStatusItem(const char* aText, uint16_t aKeyCode, uint16_t aCommand, TStatusItem* aNext)
    : next(aNext), text(tui::copyText(aText)), keyCode(aKeyCode), command(aCommand)
{
}

TStatusItem::~TStatusItem() { delete[] text; }

TStatusDef::TStatusDef(uint16_t aMin, uint16_t aMax, TStatusItem* someItems, TStatusDef* aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems)
{
}

TStatusDef::~TStatusDef()
{
    for (TStatusItem* p = items; p;) {
        TStatusItem* next = p->next;
        delete p;
        p = next;
    }
}

TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2)
{
    // The item joins the last definition of the chain, so in a sum of definitions and items each
    // item belongs to the definition added just before it.
    TStatusDef* def = &s1;
    while (def->next)
        def = def->next;
    if (!def->items) {
        def->items = &s2;
    } else {
        TStatusItem* last = def->items;
        while (last->next)
            last = last->next;
        last->next = &s2;
    }
    return s1;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2)
{
    TStatusDef* def = &s1;
    while (def->next)
        def = def->next;
    def->next = &s2;
    return s1;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs)
{
    options |= ofPreProcess;
    update();
}

TStatusLine::~TStatusLine()
{
    for (TStatusDef* d = defs; d;) {
        TStatusDef* next = d->next;
        delete d;
        d = next;
    }
}

void TStatusLine::update()
{
    uint16_t ctx = owner ? owner->getHelpCtx() : hcNoContext;
    TStatusItem* found = nullptr;
    // The first matching range wins, so a narrow range must stand before a wide one that contains
    // it.
    for (TStatusDef* d = defs; d; d = d->next)
        if (ctx >= d->min && ctx <= d->max) {
            found = d->items;
            break;
        }
    if (found != items) {
        items = found;
        drawView();
    }
}

void TStatusLine::draw()
{
    using namespace tui::color;
    TDrawBuffer b;
    b.moveChar(0, ' ', menuNormal, size.x);
    int x = 0;
    for (const TStatusItem* p = items; p; p = p->next) {
        if (!p->text)
            continue;
        b.moveCStr(x + 1, p->text, menuNormal, menuHot);
        // The 2 is one blank on each side. itemAt() must use the same widths: visible texts of 7
        // and 4 characters take columns 0-8 and 9-14.
        x += tui::cstrlen(p->text) + 2;
    }
    writeLine(0, 0, size.x, 1, b);
}

TStatusItem* TStatusLine::itemAt(int x) const
{
    int at = 0;
    for (TStatusItem* p = items; p; p = p->next) {
        if (!p->text)
            continue;
        int w = tui::cstrlen(p->text) + 2;
        if (x >= at && x < at + w)
            return p;
        at += w;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    TStatusItem* hit = nullptr;
    if (event.what == evMouseDown && mouseInView(event.mouse.where)) {
        hit = itemAt(makeLocal(event.mouse.where).x);
        // A click on the bar that finds no command is swallowed here.
        if (!hit || !hit->command) {
            clearEvent(event);
            return;
        }
    } else if (event.what == evKeyDown) {
        // Items without text are searched too, so a key can work without a visible hint.
        for (TStatusItem* p = items; p && !hit; p = p->next)
            if (p->keyCode == event.keyDown.keyCode && p->command)
                hit = p;
    }
    if (hit) {
        // The event goes on as the item's command.
        event.what = evCommand;
        event.message = {hit->command, nullptr};
    }
}
