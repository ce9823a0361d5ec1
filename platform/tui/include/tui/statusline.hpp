// The bottom line of key bindings and their labels, chosen by help context.
#pragma once
#include <cstdint>

#include "tui/view.hpp"

// A status line entry: its text ("~Alt-Q~ Quit"; no text: a key binding
// only), the key and the command it gives.
class TStatusItem {
public:
    TStatusItem(const char* aText, uint16_t aKeyCode, uint16_t aCommand, TStatusItem* aNext = nullptr);
    ~TStatusItem();
    TStatusItem(const TStatusItem&) = delete;
    TStatusItem& operator=(const TStatusItem&) = delete;

    TStatusItem* next;
    char* text;
    uint16_t keyCode;
    uint16_t command;
};

// The entries shown while the help context lies in min .. max.
class TStatusDef {
public:
    TStatusDef(uint16_t aMin, uint16_t aMax, TStatusItem* someItems = nullptr, TStatusDef* aNext = nullptr);
    ~TStatusDef();
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;

    TStatusDef* next;
    uint16_t min;
    uint16_t max;
    TStatusItem* items;
};

// Appends an entry to the last definition of the chain.
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2);
// Appends a definition to the chain.
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);

// The bottom line; its entries act by key and by click wherever the focus
// is (the program routes keys and clicks to it first). Owns its chain.
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    // Picks the definition for the help context.
    void update();

    TStatusItem* items = nullptr;
    TStatusDef* defs;

private:
    TStatusItem* itemAt(int x) const;
};
