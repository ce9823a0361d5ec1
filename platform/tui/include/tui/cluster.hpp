// Radio buttons and check boxes over a chain of strings.
#pragma once
#include <string>
#include <vector>

#include "tui/view.hpp"

// A chain of strings for clusters; the cluster copies the texts.
class TSItem {
public:
    TSItem(const char* aValue, TSItem* aNext);
    ~TSItem();
    TSItem(const TSItem&) = delete;
    TSItem& operator=(const TSItem&) = delete;

    char* value;
    TSItem* next;
};

// Items with a mark each, in columns that fill top to bottom. Arrows move
// the cursor, Space presses, hot letters select and press. The cluster frees
// the TSItem chain it is given.
class TCluster : public TView {
public:
    TCluster(const TRect& bounds, TSItem* aStrings);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    virtual bool mark(int item) = 0;
    virtual void press(int item) = 0;
    virtual void movedTo(int item);
    int count() const { return static_cast<int>(strings.size()); }

    uint16_t value = 0;
    int sel = 0;
    std::vector<std::string> strings;

protected:
    void drawBox(const char* icon, char marker);

private:
    int column(int item) const;
    int findSel(TPoint local) const;
    void moveSel(int item);
};

// value is the index of the chosen item; the choice follows the cursor.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
    void movedTo(int item) override;
    // Moves the cursor to the chosen item as well.
    void setData(void* rec) override;
};

// value holds bit i for item i.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
};
