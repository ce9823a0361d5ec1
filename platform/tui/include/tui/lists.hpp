// Scroll bars, list viewers and list boxes over a collection of strings.
#pragma once
#include "tui/objects.hpp"
#include "tui/view.hpp"

// A vertical scroll bar (a horizontal one when wider than high): arrows at
// the ends, a track with a thumb at the value. Clicks change the value and
// tell the owner with a cmScrollBarChanged broadcast.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);
    // Cell of the thumb along the bar (1 .. length - 2).
    int getPos() const;

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

private:
    int length() const;
};

// Rows of items by number 0 .. range - 1 in numCols columns, one focused.
// Keys: Up, Down, PgUp, PgDn, Home (first visible), End (last visible),
// Ctrl-PgUp (first), Ctrl-PgDn (last), Left and Right between columns; a
// click focuses, a double click selects.
class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, uint16_t aNumCols, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void changeBounds(const TRect& bounds) override;
    virtual void getText(char* dest, short item, short maxLen);
    virtual bool isSelected(short item);
    // Broadcasts cmListItemSelected to the owner.
    virtual void selectItem(short item);
    virtual void focusItem(short item);
    void focusItemNum(short item);  // clamped to the range
    void setRange(short aRange);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    short numCols;
    short topItem = 0;
    short focused = 0;
    short range = 0;
};

// Data record of a TListBox.
struct TListBoxRec {
    TCollection* items;
    uint16_t selection;
};

// A list viewer over a collection of NUL-terminated strings. The list box
// does not own the collection.
class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, uint16_t aNumCols, TScrollBar* aScrollBar);
    void getText(char* dest, short item, short maxLen) override;
    virtual void newList(TCollection* aList);
    TCollection* list() const { return items; }
    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;

protected:
    TCollection* items = nullptr;
};
