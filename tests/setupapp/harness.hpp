// A setup application on a headless screen for the dialog tests, and reading its desktop.
#pragma once
#include <memory>
#include <string>

#include "console/console.hpp"
#include "console/headless.hpp"
#include "platform/tui/screen.hpp"
#include "setupapp/setapp.hpp"
#include "tui/event.hpp"

// A setup application on a fresh headless screen, so that the dialogs have
// their desktop. quit_flag is set past the first start: no About dialog.
struct Harness {
    Harness() : app(std::make_unique<TSetApp>()) {}
    ~Harness() { app.reset(); }
    con::HeadlessBackend& in() { return session.input(); }

    con::HeadlessSession session;
    struct QuitFlag {
        QuitFlag() { quit_flag = 10; }
    } flag;
    std::unique_ptr<TSetApp> app;
};

// Whether any row of the screen holds the text.
inline bool screen_has(const std::string& text)
{
    for (int row = 1; row <= con::screen_rows; ++row)
        if (con::row_text(row).find(text) != std::string::npos)
            return true;
    return false;
}

// Desktop coordinates to the screen: the menu line is above the desktop.
inline std::string desk_text(int x, int y, int n) { return textAt(x, y + 1, n); }
inline uint8_t desk_char(int x, int y) { return con::cell(x, y + 1).ch; }

inline void send_command(TView& v, uint16_t command)
{
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    v.handleEvent(e);
}
