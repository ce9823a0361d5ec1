// Menu entries, menus, the menu bar and its drop-down boxes.
#pragma once
#include <cstdint>

#include "tui/view.hpp"

class TMenu;

// A menu entry: a command item, a submenu (subMenu set) or, with no name, a
// separator line. Entries are plain links: next chains the entries of one
// menu, and a program may relink them freely. The item owns its name, its
// key label (param) and its submenu, but not its successor.
class TMenuItem {
public:
    // aKeyCode is an int so that a literal 0 picks this constructor.
    TMenuItem(const char* aName, uint16_t aCommand, int aKeyCode, uint16_t aHelpCtx = hcNoContext,
              const char* aParam = nullptr, TMenuItem* aNext = nullptr);
    TMenuItem(const char* aName, uint16_t aKeyCode, TMenu* aSubMenu, uint16_t aHelpCtx = hcNoContext,
              TMenuItem* aNext = nullptr);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    TMenuItem* next;
    char* name;
    uint16_t command;
    uint16_t keyCode;
    uint16_t helpCtx;
    char* param;
    TMenu* subMenu;
};

// A submenu entry of a menu bar; its menu is set with subMenu.
class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char* aName, uint16_t aKeyCode, uint16_t aHelpCtx = hcNoContext);
};

// A separator line (freed with the menu that holds it).
TMenuItem& newLine();

// The entries of one menu from items on, and the one preselected when it
// opens (the first when deflt is not in the chain). Frees the chain that
// items reaches.
class TMenu {
public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList);
    TMenu(TMenuItem& itemList, TMenuItem& theDefault);
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

// A group, so that an open menu runs in the framework's modal loop (it has
// no children of its own).
class TMenuView : public TGroup {
public:
    TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent = nullptr);
    TMenu* menu;
    TMenuView* parentMenu;

protected:
    // Ends the open menu; a chosen command (0: none) goes into the event queue.
    void endMenu(uint16_t command);
    TMenuItem* currentItem = nullptr;  // the entry shown selected
};

// A box listing one menu's entries with their key labels on the right. Up,
// Down, Home and End move; Enter, a hot letter or a click choose an entry.
class TMenuBox : public TMenuView {
public:
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParent);
    void draw() override;
    void handleEvent(TEvent& event) override;
    // The box the menu needs when it hangs from the point (owner coordinates).
    static TRect boundsFor(const TMenu* m, TPoint at, const TRect& limits);

private:
    // The entry on the given row of the box, nullptr for the border.
    TMenuItem* itemAt(int row) const;
    void moveTo(TMenuItem* p);
};

// The menu line: F10 (cmMenu) activates it, Alt with a submenu's hot letter
// or a click opens that submenu; arrows, Enter and hot letters choose, Esc
// closes. A chosen command is put into the event queue. Item key codes work
// while the menu is closed. Owns its menu.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    ~TMenuBar() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    // Column of the entry on the bar, -1 when it is not on it.
    int itemColumn(const TMenuItem* item) const;

private:
    // Runs the menu modally from start (the default when nullptr).
    void run(TMenuItem* start, bool open);
    void handleClosed(TEvent& event);
    void handleOpen(TEvent& event);
    void handleOpenKey(TEvent& event);
    void moveTo(TMenuItem* p, bool open);
    void openBox();
    void closeBox();
    TMenuItem* itemAtColumn(int x) const;
    TMenuBox* box_ = nullptr;  // the submenu shown below the bar, if any
    bool active_ = false;
};
