// Simple dialog controls: push buttons, static text and labels.
#pragma once
#include <string>

#include "tui/view.hpp"

// Button flags.
constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;
constexpr uint8_t bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04;

// A push button: its face on the first row with a shadow to the right and
// below. Presses on its hot letter, Space when focused, a click, and Enter
// when it is the default (the focused button takes the default over).
class TButton : public TView {
public:
    TButton(const TRect& bounds, const char* aTitle, uint16_t aCommand, uint8_t aFlags);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    virtual void press();
    void makeDefault(bool enable);

    std::string title;
    uint16_t command;
    uint8_t flags;
    bool amDefault;
};

// Text that wraps at words; "\n" breaks a line, "\x03" at a line's start
// centres it.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, const char* aText);
    void draw() override;
    virtual void getText(char* dest, int maxLen);
    std::string text;
};

// The caption of another view: its hot letter (with Alt, or alone when the
// focused view does not take it) and a click select the linked view.
class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, const char* aText, TView* aLink);
    void draw() override;
    void handleEvent(TEvent& event) override;

    TView* link;
    bool light = false;
};
