// Views and groups: drawing, state, event routing, focus and modal loops.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "console/console.hpp"
#include "tui/event.hpp"
#include "tui/geometry.hpp"
#include "tui/objects.hpp"

// View state flags.
constexpr uint16_t sfVisible = 0x0001;
constexpr uint16_t sfCursorVis = 0x0002;
constexpr uint16_t sfCursorIns = 0x0004;  // block cursor (overwrite)
constexpr uint16_t sfActive = 0x0010;
constexpr uint16_t sfSelected = 0x0020;
constexpr uint16_t sfFocused = 0x0040;
constexpr uint16_t sfDisabled = 0x0100;
constexpr uint16_t sfModal = 0x0200;
constexpr uint16_t sfExposed = 0x0800;  // a root view that is on the screen

// View options.
constexpr uint16_t ofSelectable = 0x0001;
constexpr uint16_t ofTopSelect = 0x0002;
constexpr uint16_t ofPreProcess = 0x0010;
constexpr uint16_t ofPostProcess = 0x0020;
constexpr uint16_t ofCenterX = 0x0100;
constexpr uint16_t ofCenterY = 0x0200;
constexpr uint16_t ofCentered = 0x0300;

class TGroup;

// One row of cells being composed for TView::writeLine.
class TDrawBuffer {
public:
    static constexpr int maxWidth = 256;
    void moveChar(int indent, char c, uint8_t attr, int count);
    // Return the number of cells written.
    int moveStr(int indent, const char* str, uint8_t attr);
    // "~x~" marks hot letters, drawn in hotAttr.
    int moveCStr(int indent, const char* str, uint8_t attr, uint8_t hotAttr);
    void putChar(int indent, char c);
    void putAttribute(int indent, uint8_t attr);
    const con::Cell& operator[](int i) const { return cells_[i]; }

private:
    con::Cell cells_[maxWidth]{};
};

// A rectangle of the screen that draws itself and answers events. Origin
// and size are relative to the owner; drawing is clipped to the owner and
// to the views above it.
class TView : public TObject {
public:
    explicit TView(const TRect& bounds);
    ~TView() override;
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    virtual void draw();
    // Clears the event when it handled it.
    virtual void handleEvent(TEvent& event);
    virtual void setState(uint16_t aState, bool enable);
    virtual uint16_t dataSize();
    virtual void getData(void* rec);
    virtual void setData(void* rec);
    virtual bool valid(uint16_t command);
    virtual void endModal(uint16_t command);
    virtual uint16_t execute();
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    virtual void changeBounds(const TRect& bounds);
    virtual uint16_t getHelpCtx();

    void drawView();
    bool exposed() const;
    TRect getBounds() const;
    TRect getExtent() const;
    TPoint makeGlobal(TPoint source) const;
    TPoint makeLocal(TPoint source) const;
    bool mouseInView(TPoint mouse) const;
    bool getState(uint16_t aState) const { return (state & aState) == aState; }
    void select();
    void show();
    void hide();
    void clearEvent(TEvent& event);

    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void blockCursor();
    void normalCursor();

    void writeChar(int x, int y, char c, uint8_t attr, int count);
    void writeStr(int x, int y, const char* str, uint8_t attr);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& buf);

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t helpCtx = hcNoContext;
};

enum phaseType { phFocused, phPreProcess, phPostProcess };

// A view of views: children in Z order (last is topmost), one current.
// Owns its children.
class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    bool valid(uint16_t command) override;
    void endModal(uint16_t command) override;
    uint16_t execute() override;

    // Puts the view on top and takes ownership of it.
    void insert(TView* p);
    void insertBefore(TView* p, TView* target);
    // Gives up ownership and redraws what it covered.
    void remove(TView* p);
    // Runs p modally inside this group; p is inserted for the time if it has
    // no owner, and stays the caller's.
    uint16_t execView(TView* p);
    void setCurrent(TView* p);
    void selectNext(bool backwards);
    void makeTop(TView* p);
    void redraw();
    // Redraws the part of this group under r (in this group's coordinates).
    void redrawArea(const TRect& r);
    TView* first() const;  // topmost
    const std::vector<std::unique_ptr<TView>>& children() const { return children_; }
    bool owns(const TView* p) const;
    uint16_t getHelpCtx() override;

    TView* current = nullptr;
    phaseType phase = phFocused;
    uint16_t endState = 0;

protected:
    // Gets and handles events until a command ends the loop and is valid.
    uint16_t eventLoop();

private:
    void doHandle(TView* p, TEvent& event);
    std::vector<std::unique_ptr<TView>> children_;
};

// Sends an event to the receiver; returns the infoPtr of the event when a
// view handled it, else nullptr.
void* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
