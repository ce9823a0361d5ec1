/*
 * Builds menu trees and runs them as a bar with drop-down boxes. handleEvent turns a click, a
 * shortcut or cmMenu into a command, either straight from findKey or through run, which reads
 * events itself until the user picks an entry or leaves. The chosen command is posted as a new
 * event only after the box is gone, and 0 means nothing was chosen. A TMenu owns its chain of
 * items, an item owns its texts and sub menu, and the boxes only borrow them.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "colors.hpp"
#include "hotkey.hpp"
#include "tui/menus.hpp"

namespace {

// Compares addresses only, so item may be null or point to an entry outside the chain.
bool inChain(const TMenuItem* first, const TMenuItem* item)
{
    for (const TMenuItem* p = first; p; p = p->next)
        if (p == item)
            return true;
    return false;
}

// An entry without a name is a separator line and can't be chosen.
bool selectable(const TMenuItem* p) { return p && p->name; }

// The entry a box preselects: the menu's default when it is shown.
TMenuItem* defaultItem(const TMenu* m)
{
    // The chain test comes first, so deflt is read only when it is one of these entries.
    if (inChain(m->items, m->deflt) && selectable(m->deflt))
        return m->deflt;
    for (TMenuItem* p = m->items; p; p = p->next)
        if (selectable(p))
            return p;
    return nullptr;
}

// The next selectable entry after (or before) item, wrapping around.
TMenuItem* step(const TMenu* m, const TMenuItem* item, bool forward)
{
    std::vector<TMenuItem*> all;
    for (TMenuItem* p = m->items; p; p = p->next)
        if (selectable(p))
            all.push_back(p);
    if (all.empty())
        return nullptr;
    auto it = std::find(all.begin(), all.end(), item);
    // An item not found, null included, gives the first entry; run relies on this for Home and
    // End.
    if (it == all.end())
        return all.front();
    auto i = static_cast<size_t>(it - all.begin());
    // Going back adds size - 1 to avoid a negative index: with 4 entries, index 0 becomes 3 % 4 =
    // 3.
    return all[(i + (forward ? 1 : all.size() - 1)) % all.size()];
}

TMenuItem* findHot(const TMenu* m, char c)
{
    for (TMenuItem* p = m->items; p; p = p->next)
        if (selectable(p) && tui::hotKey(p->name) == c)
            return p;
    return nullptr;
}

// A command entry anywhere in the menu tree with the key code.
TMenuItem* findKey(const TMenu* m, uint16_t keyCode)
{
    for (TMenuItem* p = m->items; p; p = p->next) {
        if (!selectable(p))
            continue;
        // Sub menus are searched in depth where they stand in the chain, so the first match in
        // menu order wins. The key of a sub menu entry itself is not tested here; handleEvent does
        // that for the bar's own entries.
        if (p->subMenu) {
            if (TMenuItem* q = findKey(p->subMenu, keyCode))
                return q;
        } else if (p->keyCode == keyCode && p->command != 0) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

// Menu structures

TMenuItem::TMenuItem(const char* aName, uint16_t aCommand, int aKeyCode, uint16_t aHelpCtx, const char* aParam,
                     TMenuItem* aNext)
    : next(aNext), name(tui::copyText(aName)), command(aCommand), keyCode(static_cast<uint16_t>(aKeyCode)), helpCtx(aHelpCtx),
      param(tui::copyText(aParam)), subMenu(nullptr)
{
}

TMenuItem::TMenuItem(const char* aName, uint16_t aKeyCode, TMenu* aSubMenu, uint16_t aHelpCtx, TMenuItem* aNext)
    : next(aNext), name(tui::copyText(aName)), command(0), keyCode(aKeyCode), helpCtx(aHelpCtx), param(nullptr),
      subMenu(aSubMenu)
{
}

// next is left alone: the TMenu destructor walks the chain, and deleting it here too would free
// entries twice.
TMenuItem::~TMenuItem()
{
    delete[] name;
    delete[] param;
    delete subMenu;
}

TSubMenu::TSubMenu(const char* aName, uint16_t aKeyCode, uint16_t aHelpCtx)
    : TMenuItem(aName, aKeyCode, static_cast<TMenu*>(nullptr), aHelpCtx)
{
}

TMenuItem& newLine() { return *new TMenuItem(nullptr, 0, 0); }

// The first entry is the default; defaultItem passes over it if it is a separator.
TMenu::TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}

TMenu::TMenu(TMenuItem& itemList, TMenuItem& theDefault) : items(&itemList), deflt(&theDefault) {}

TMenu::~TMenu()
{
    for (TMenuItem* p = items; p;) {
        // The link must be read before its entry is deleted.
        TMenuItem* next = p->next;
        delete p;
        p = next;
    }
}

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TView(bounds), menu(aMenu), parentMenu(aParent)
{
}

// TMenuBox

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParent) : TMenuView(bounds, aMenu, aParent)
{
    current = defaultItem(aMenu);
}

// Sizes the box to its widest entry plus 4 cells for borders and padding, with 3 cells between a
// name and its parameter. A name of 4 cells with a 2-cell parameter gives 9 + 4 = 13. The box is
// then pushed left and up to fit: with a right limit of 80, x 75 becomes 67. If it is larger than
// the limits, its top left corner is what stays inside.
TRect TMenuBox::boundsFor(const TMenu* m, TPoint at, const TRect& limits)
{
    int inner = 0;
    int rows = 0;
    for (const TMenuItem* p = m->items; p; p = p->next, ++rows)
        if (p->name)
            inner = std::max(inner, tui::cstrlen(p->name) + (p->param ? static_cast<int>(std::strlen(p->param)) + 3 : 0));
    int w = inner + 4;
    int h = rows + 2;
    int x = std::max(std::min(at.x, limits.b.x - w), limits.a.x);
    int y = std::max(std::min(at.y, limits.b.y - h), limits.a.y);
    return TRect(x, y, x + w, y + h);
}

// Row 0 is the top border, so entries count from 1, and separators take a row too. A row without
// an entry gives null.
TMenuItem* TMenuBox::itemAt(int row) const
{
    int i = 1;
    for (TMenuItem* p = menu->items; p; p = p->next, ++i)
        if (i == row)
            return p;
    return nullptr;
}

void TMenuBox::draw()
{
    using namespace tui::color;
    int w = size.x;
    TDrawBuffer top;
    top.moveChar(0, '\xc4', menuNormal, w);
    top.putChar(0, '\xda');
    top.putChar(w - 1, '\xbf');
    writeLine(0, 0, w, 1, top);
    int y = 1;
    // Stops short of the last row, which belongs to the bottom border.
    for (const TMenuItem* p = menu->items; p && y < size.y - 1; p = p->next, ++y) {
        TDrawBuffer b;
        if (!p->name) {
            b.moveChar(0, '\xc4', menuNormal, w);
            b.putChar(0, '\xc3');
            b.putChar(w - 1, '\xb4');
        } else {
            bool sel = p == current;
            uint8_t attr = sel ? menuSelected : menuNormal;
            b.moveChar(0, '\xb3', menuNormal, 1);
            b.moveChar(1, ' ', attr, w - 2);
            b.moveChar(w - 1, '\xb3', menuNormal, 1);
            b.moveCStr(2, p->name, attr, sel ? menuSelectedHot : menuHot);
            if (p->param)
                b.moveStr(w - 2 - static_cast<int>(std::strlen(p->param)), p->param, attr);
        }
        writeLine(0, y, w, 1, b);
    }
    TDrawBuffer bottom;
    bottom.moveChar(0, '\xc4', menuNormal, w);
    bottom.putChar(0, '\xc0');
    bottom.putChar(w - 1, '\xd9');
    writeLine(0, size.y - 1, w, 1, bottom);
}

// TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu)
{
    options |= ofPreProcess;
}

// Wraps the list in a TMenu that the destructor deletes, just like one passed in directly.
TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

TMenuBar::~TMenuBar() { delete menu; }

// A name takes its width plus a blank on either side, starting at column 1, so two names of 4
// cells begin at 1 and 7. Separators and entries not on the bar give -1.
int TMenuBar::itemColumn(const TMenuItem* item) const
{
    int x = 1;
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        if (!p->name)
            continue;
        if (p == item)
            return x;
        x += tui::cstrlen(p->name) + 2;
    }
    return -1;
}

TMenuItem* TMenuBar::itemAtColumn(int x) const
{
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        int at = itemColumn(p);
        // The blanks around a name count as part of it.
        if (at >= 0 && x >= at && x < at + tui::cstrlen(p->name) + 2)
            return p;
    }
    return nullptr;
}

void TMenuBar::draw()
{
    using namespace tui::color;
    TDrawBuffer b;
    b.moveChar(0, ' ', menuNormal, size.x);
    for (const TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        int x = itemColumn(p);
        if (x < 0)
            continue;
        bool sel = active_ && p == current;
        uint8_t attr = sel ? menuSelected : menuNormal;
        b.moveChar(x, ' ', attr, tui::cstrlen(p->name) + 2);
        b.moveCStr(x + 1, p->name, attr, sel ? menuSelectedHot : menuHot);
    }
    writeLine(0, 0, size.x, 1, b);
}

void TMenuBar::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    if (!menu)
        return;
    uint16_t command = 0;
    switch (event.what) {
    case evMouseDown:
        if (!mouseInView(event.mouse.where))
            return;
        if (TMenuItem* p = itemAtColumn(makeLocal(event.mouse.where).x))
            command = run(p, true);
        clearEvent(event);
        break;
    case evKeyDown: {
        // Order decides here: Alt letters on the bar, then the key codes of the bar's sub menu
        // entries, then commands anywhere in the tree.
        char c = getAltChar(event.keyDown.keyCode);
        TMenuItem* sub = c ? findHot(menu, c) : nullptr;
        for (TMenuItem* p = menu->items; !sub && p; p = p->next)
            if (selectable(p) && p->subMenu && p->keyCode == event.keyDown.keyCode)
                sub = p;
        if (sub) {
            command = run(sub, true);
            clearEvent(event);
        } else if (TMenuItem* p = findKey(menu, event.keyDown.keyCode)) {
            command = p->command;
            clearEvent(event);
        }
        break;
    }
    case evCommand:
        if (event.message.command == cmMenu) {
            // Activates the bar without opening a box.
            command = run(nullptr, false);
            clearEvent(event);
        }
        break;
    default:
        break;
    }
    if (command) {
        TEvent e;
        e.what = evCommand;
        e.message = {command, nullptr};
        putEvent(e);
    }
}

// Needs an owner to hold the boxes and a selectable entry to start from, otherwise it returns 0 at
// once. While it loops, current is the marked bar entry and box is the open drop-down or null.
uint16_t TMenuBar::run(TMenuItem* start, bool open)
{
    TGroup* host = owner;
    if (!host)
        return 0;
    current = start ? start : defaultItem(menu);
    if (!current)
        return 0;
    active_ = true;
    drawView();
    TMenuBox* box = nullptr;
    auto closeBox = [&box] {
        delete box;  // leaves the host, which redraws what it covered
        box = nullptr;
    };
    auto openBox = [&] {
        // At most one box exists, so the old one goes first, even when the new entry has no sub
        // menu.
        closeBox();
        if (!current || !current->subMenu)
            return;
        // The box is inserted beside the bar in the same owner, so it uses the owner's coordinates
        // and starts one row below.
        TPoint at{origin.x + itemColumn(current), origin.y + 1};
        box = new TMenuBox(TMenuBox::boundsFor(current->subMenu, at, host->getExtent()), current->subMenu, this);
        host->insert(box);
    };
    auto moveBar = [&](TMenuItem* p) {
        current = p;
        drawView();
        // Left and Right open the neighbour's box only if one was open already.
        if (box)
            openBox();
    };
    if (open)
        openBox();

    uint16_t result = 0;
    bool done = false;
    while (!done) {
        TEvent e;
        getEvent(e);
        if (e.what == evCommand) {
            // A status line command closes the menu and is served after it.
            if (e.message.command != cmMenu)
                putEvent(e);
            // The loop must end here, or it could read back the command it has just queued.
            done = true;
        } else if (e.what == evMouseDown) {
            if (box && box->mouseInView(e.mouse.where)) {
                TMenuItem* p = box->itemAt(box->makeLocal(e.mouse.where).y);
                // Clicks on separators and on entries with sub menus are ignored, and the box
                // stays open.
                if (selectable(p) && !p->subMenu) {
                    result = p->command;
                    done = true;
                }
            } else if (mouseInView(e.mouse.where)) {
                if (TMenuItem* p = itemAtColumn(makeLocal(e.mouse.where).x)) {
                    current = p;
                    drawView();
                    openBox();
                }
            } else {
                // A click elsewhere closes the menu and is not passed on.
                done = true;
            }
        } else if (e.what == evKeyDown) {
            uint16_t key = e.keyDown.keyCode;
            char alt = getAltChar(key);
            uint8_t ch = e.keyDown.charScan.charCode;
            if (key == kbEsc) {
                done = true;
            } else if (key == kbLeft || key == kbRight) {
                moveBar(step(menu, current, key == kbRight));
            } else if (alt && findHot(menu, alt)) {
                // Tested before the keys of the open box, so Alt letters switch bar entries even
                // while it shows.
                current = findHot(menu, alt);
                drawView();
                openBox();
            } else if (box) {
                if (key == kbUp || key == kbDown) {
                    box->current = step(box->menu, box->current, key == kbDown);
                    box->drawView();
                } else if (key == kbHome || key == kbEnd) {
                    TMenuItem* firstItem = step(box->menu, nullptr, true);
                    box->current = key == kbHome ? firstItem : step(box->menu, firstItem, false);
                    box->drawView();
                } else if (key == kbEnter) {
                    if (box->current && !box->current->subMenu) {
                        result = box->current->command;
                        done = true;
                    }
                } else if (ch > ' ') {
                    TMenuItem* p = findHot(box->menu, static_cast<char>(std::toupper(ch)));
                    if (p && !p->subMenu) {
                        result = p->command;
                        done = true;
                    }
                }
            } else if (key == kbDown || key == kbEnter) {
                openBox();
            } else if (ch > ' ') {
                if (TMenuItem* p = findHot(menu, static_cast<char>(std::toupper(ch)))) {
                    current = p;
                    drawView();
                    openBox();
                }
            }
        }
    }
    closeBox();
    active_ = false;
    drawView();
    return result;
}
