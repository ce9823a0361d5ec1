/*
 * Draws and runs the menu bar and its drop-down boxes, and turns a chosen entry into a command
 * event. The bar is idle until a click, a key or cmMenu calls run(), which makes the bar modal in
 * its owner; active_ then sends events to handleOpen() instead of handleClosed(). An open box is a
 * sibling of the bar, not its child, and gets events because the bar hands them over first.
 * Choosing an entry posts its command and ends the bar's loop, after which run() deletes the box.
 * The bar owns the tree of menus and entries.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "colors.hpp"
#include "hotkey.hpp"
#include "tui/menus.hpp"

namespace {

bool inChain(const TMenuItem* first, const TMenuItem* item)
{
    for (const TMenuItem* p = first; p; p = p->next)
        if (p == item)
            return true;
    return false;
}

// Dividing lines have no name. A null p is refused too, so the result of a failed search can be
// passed straight in.
bool selectable(const TMenuItem* p) { return p && p->name; }

// The entry a box preselects: the menu's default when it is shown.
TMenuItem* defaultItem(const TMenu* m)
{
    // inChain() only compares pointers, so it has to come before selectable(), which reads the
    // entry: a default outside the list is never dereferenced.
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
    if (it == all.end())
        return all.front();
    auto i = static_cast<size_t>(it - all.begin());
    // Adding size - 1 steps back without going below zero in unsigned arithmetic: of 3 entries,
    // back from index 0 gives (0 + 2) % 3 = 2.
    return all[(i + (forward ? 1 : all.size() - 1)) % all.size()];
}

// Stepping from no entry gives the first.
TMenuItem* firstItem(const TMenu* m) { return step(m, nullptr, true); }
// One step back from the first entry wraps to the last; a single entry yields itself, an empty
// menu nullptr.
TMenuItem* lastItem(const TMenu* m) { return step(m, firstItem(m), false); }

// Compares c as it stands, so typed letters go through upper() first. When two entries share a hot
// letter the first one wins.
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
        // An entry with a submenu is only searched through, depth first; its own key code is left
        // to findSubMenu().
        if (p->subMenu) {
            if (TMenuItem* q = findKey(p->subMenu, keyCode))
                return q;
        } else if (p->keyCode == keyCode && p->command != 0) {
            return p;
        }
    }
    return nullptr;
}

// The bar entry that an Alt letter or its own key code opens.
TMenuItem* findSubMenu(const TMenu* m, uint16_t keyCode)
{
    char c = getAltChar(keyCode);
    // The hot letter may find an entry without a submenu; the key code search below accepts only
    // entries that have one.
    if (TMenuItem* p = c ? findHot(m, c) : nullptr)
        return p;
    for (TMenuItem* p = m->items; p; p = p->next)
        if (selectable(p) && p->subMenu && p->keyCode == keyCode)
            return p;
    return nullptr;
}

// The uint8_t parameter keeps codes above 127 positive; std::toupper is undefined for negative
// values other than EOF.
char upper(uint8_t ch) { return static_cast<char>(std::toupper(ch)); }

void postCommand(TView& v, uint16_t command)
{
    TEvent e;
    e.what = evCommand;
    e.message = {command, nullptr};
    v.putEvent(e);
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

// Frees the submenu with all that hangs below it, but not next: siblings are freed by the TMenu
// that holds the chain.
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

TMenu::TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}

TMenu::TMenu(TMenuItem& itemList, TMenuItem& theDefault) : items(&itemList), deflt(&theDefault) {}

TMenu::~TMenu()
{
    for (TMenuItem* p = items; p;) {
        // Read before the delete, since next lies inside the entry being freed.
        TMenuItem* next = p->next;
        delete p;
        p = next;
    }
}

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TGroup(bounds), menu(aMenu), parentMenu(aParent)
{
}

// Called on a box or on the bar: follows parentMenu up to the bar, whose modal loop is the one to
// end. The command is queued rather than handled here, so it is served once the menu is closed;
// command 0 closes without posting. run() ignores the cmCancel result.
void TMenuView::endMenu(uint16_t command)
{
    if (command)
        postCommand(*this, command);
    TMenuView* top = this;
    while (top->parentMenu)
        top = top->parentMenu;
    top->endModal(cmCancel);
}

// TMenuBox

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParent) : TMenuView(bounds, aMenu, aParent)
{
    currentItem = defaultItem(aMenu);
}

TRect TMenuBox::boundsFor(const TMenu* m, TPoint at, const TRect& limits)
{
    int inner = 0;
    int rows = 0;
    for (const TMenuItem* p = m->items; p; p = p->next, ++rows)
        if (p->name)
            inner = std::max(inner, tui::cstrlen(p->name) + (p->param ? static_cast<int>(std::strlen(p->param)) + 3 : 0));
    // The 4 extra columns are a border and a blank on each side, and the 3 above is the least gap
    // between name and parameter. A name of 4 cells with a parameter of 2 gives inner = 9 and w =
    // 13: name in columns 2-5, parameter in 9-10.
    int w = inner + 4;
    int h = rows + 2;
    // The box slides left or up to stay inside limits. The outer max comes last, so a box larger
    // than limits keeps its top left corner visible.
    int x = std::max(std::min(at.x, limits.b.x - w), limits.a.x);
    int y = std::max(std::min(at.y, limits.b.y - h), limits.a.y);
    return TRect(x, y, x + w, y + h);
}

TMenuItem* TMenuBox::itemAt(int row) const
{
    // Row 0 is the top border, so entries count from 1, dividing lines included. Both borders give
    // nullptr.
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
            bool sel = p == currentItem;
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

void TMenuBox::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    TMenuItem* chosen = nullptr;
    if (event.what == evMouseDown) {
        if (!mouseInView(event.mouse.where))
            return;
        chosen = itemAt(makeLocal(event.mouse.where).y);
    } else if (event.what == evKeyDown) {
        uint16_t key = event.keyDown.keyCode;
        uint8_t ch = event.keyDown.charScan.charCode;
        if (key == kbUp || key == kbDown)
            moveTo(step(menu, currentItem, key == kbDown));
        else if (key == kbHome)
            moveTo(firstItem(menu));
        else if (key == kbEnd)
            moveTo(lastItem(menu));
        else if (key == kbEnter)
            chosen = currentItem;
        else if (ch > ' ')
            chosen = findHot(menu, upper(ch));
        else
            return;  // Esc, Left, Right and Alt letters are the bar's
    } else {
        return;
    }
    // A key or click in the box never reaches the bar, even when it chooses nothing.
    clearEvent(event);
    if (selectable(chosen) && !chosen->subMenu)
        endMenu(chosen->command);
}

void TMenuBox::moveTo(TMenuItem* p)
{
    currentItem = p;
    drawView();
}

// TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu)
{
    // Lets the bar see keys before the focused view, so menu shortcuts work wherever the focus is.
    options |= ofPreProcess;
}

// The new TMenu takes over the chain that starts at aMenu; the destructor frees it through menu.
TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

TMenuBar::~TMenuBar() { delete menu; }

// Each name takes its cells plus a blank on either side, and the returned column is that of the
// left blank. Two names of 4 cells start at columns 1 and 7, with their text at 2 and 8. Gives -1
// for dividing lines and entries not on the bar.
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
        bool sel = active_ && p == currentItem;
        uint8_t attr = sel ? menuSelected : menuNormal;
        b.moveChar(x, ' ', attr, tui::cstrlen(p->name) + 2);
        b.moveCStr(x + 1, p->name, attr, sel ? menuSelectedHot : menuHot);
    }
    writeLine(0, 0, size.x, 1, b);
}

void TMenuBar::handleEvent(TEvent& event)
{
    // Calls TView's handler, not TGroup's: the bar passes events to its box itself, as the box is
    // not among its children.
    TView::handleEvent(event);
    if (!menu)
        return;
    if (active_)
        handleOpen(event);
    else
        handleClosed(event);
}

void TMenuBar::handleClosed(TEvent& event)
{
    switch (event.what) {
    case evMouseDown:
        if (!mouseInView(event.mouse.where))
            return;
        if (TMenuItem* p = itemAtColumn(makeLocal(event.mouse.where).x))
            run(p, true);
        clearEvent(event);
        break;
    case evKeyDown:
        // Entries on the bar are tried before shortcuts deeper in the tree, so a key that fits
        // both opens the menu.
        if (TMenuItem* sub = findSubMenu(menu, event.keyDown.keyCode)) {
            run(sub, true);
            clearEvent(event);
        } else if (TMenuItem* p = findKey(menu, event.keyDown.keyCode)) {
            postCommand(*this, p->command);
            clearEvent(event);
        }
        break;
    case evCommand:
        if (event.message.command == cmMenu) {
            // Highlights the default entry without opening its box; Down or Enter then opens it.
            run(nullptr, false);
            clearEvent(event);
        }
        break;
    default:
        break;
    }
}

// Returns only when the menu has closed, as execView() holds the modal loop. active_ has to be set
// before that so the loop's events reach handleOpen(). The box is deleted after the loop, so
// choosing an entry never destroys it while its own handleEvent() is still running.
void TMenuBar::run(TMenuItem* start, bool open)
{
    if (!owner)
        return;
    currentItem = start ? start : defaultItem(menu);
    if (!currentItem)
        return;
    active_ = true;
    drawView();
    if (open)
        openBox();
    owner->execView(this);
    closeBox();
    active_ = false;
    drawView();
}

// The open menu: the box has the first word, the bar takes what it leaves.
void TMenuBar::handleOpen(TEvent& event)
{
    // What the box uses it also clears, so the switch below then finds nothing to do. Without this
    // order Enter and plain letters would act on the bar while a box is open.
    if (box_)
        box_->handleEvent(event);
    switch (event.what) {
    case evCommand:
        // A status line command closes the menu and is served after it.
        if (event.message.command != cmMenu)
            putEvent(event);
        // The command is put back before clearEvent() wipes it. cmMenu is not put back, because
        // the closed bar would open again on it.
        endMenu(0);
        clearEvent(event);
        break;
    case evMouseDown:
        if (!mouseInView(event.mouse.where))
            endMenu(0);
        else if (TMenuItem* p = itemAtColumn(makeLocal(event.mouse.where).x))
            moveTo(p, true);
        clearEvent(event);
        break;
    case evKeyDown:
        handleOpenKey(event);
        break;
    default:
        break;
    }
}

// Left and Right keep the current mode: with a box open the neighbour's box opens, otherwise only
// the highlight moves. Letters always try to open. A key with no use here leaves the event
// uncleared.
void TMenuBar::handleOpenKey(TEvent& event)
{
    uint16_t key = event.keyDown.keyCode;
    char alt = getAltChar(key);
    uint8_t ch = event.keyDown.charScan.charCode;
    if (key == kbEsc)
        endMenu(0);
    else if (key == kbLeft || key == kbRight)
        moveTo(step(menu, currentItem, key == kbRight), box_ != nullptr);
    else if (TMenuItem* p = alt ? findHot(menu, alt) : nullptr)
        moveTo(p, true);
    else if (key == kbDown || key == kbEnter)
        openBox();  // an open box has taken these
    else if (TMenuItem* q = ch > ' ' ? findHot(menu, upper(ch)) : nullptr)
        moveTo(q, true);
    else
        return;
    clearEvent(event);
}

void TMenuBar::moveTo(TMenuItem* p, bool open)
{
    currentItem = p;
    drawView();
    if (open)
        openBox();
}

void TMenuBar::openBox()
{
    // Closing first keeps at most one box alive, and moving to an entry without a submenu leaves
    // none.
    closeBox();
    if (!currentItem || !currentItem->subMenu)
        return;
    // In the owner's coordinates, since the box is inserted there. With the bar at 0,0 and an
    // entry at column 7 the box starts at 7,1, unless boundsFor() has to shift it.
    TPoint at{origin.x + itemColumn(currentItem), origin.y + 1};
    box_ = new TMenuBox(TMenuBox::boundsFor(currentItem->subMenu, at, owner->getExtent()), currentItem->subMenu, this);
    owner->insert(box_);
}

void TMenuBar::closeBox()
{
    delete box_;  // leaves the owner, which redraws what it covered
    box_ = nullptr;
}
