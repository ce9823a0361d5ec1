// Framed windows, and dialogs that run modally.
#pragma once
#include <string>

#include "tui/view.hpp"

// Window flags.
constexpr uint8_t wfMove = 0x01;
constexpr uint8_t wfClose = 0x04;
constexpr short wnNoNumber = 0;

// The border of a window with its title and close box; fills the inside.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
};

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, const char* aTitle, short aNumber);
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    virtual void close();
    const char* getTitle() const { return title.c_str(); }

    std::string title;
    short number;
    uint8_t flags = wfMove | wfClose;
    TFrame* frame = nullptr;
};

// A window for modal use: Esc cancels, Enter presses the default button,
// OK, Cancel, Yes and No end its modal loop.
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const char* aTitle);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
};
