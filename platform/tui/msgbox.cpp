/*
 * Builds a modal dialog from a bit mask, runs it and returns the command that ended it. The low
 * two bits pick the title and further flags pick the buttons; the formatting overload only
 * prepares the text and calls the first one.
 */
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "tui/app.hpp"
#include "tui/controls.hpp"
#include "tui/msgbox.hpp"
#include "tui/window.hpp"

namespace {
constexpr int boxWidth = 40;
constexpr int boxHeight = 9;
constexpr int buttonWidth = 10;
constexpr int buttonGap = 2;

const char* titleOf(uint16_t options)
{
    switch (options & 0x3) {
    case mfError: return "Error";
    case mfInformation: return "Information";
    case mfConfirmation: return "Confirm";
    default: return "Warning";
    }
}
}  // namespace

uint16_t messageBox(const char* msg, uint16_t aOptions)
{
    struct Choice {
        uint16_t flag;
        const char* title;
        uint16_t command;
    };
    // Buttons appear in this order whatever flags are set.
    static constexpr Choice choices[] = {
        {mfYesButton, "~Y~es", cmYes},
        {mfNoButton, "~N~o", cmNo},
        {mfOKButton, "O~K~", cmOK},
        {mfCancelButton, "Cancel", cmCancel},
    };
    auto* d = new TDialog(TRect(0, 0, boxWidth, boxHeight), titleOf(aOptions));
    d->options |= ofCentered;
    std::string text = std::string("\x03") + (msg ? msg : "");
    d->insert(new TStaticText(TRect(3, 2, boxWidth - 3, 6), text.c_str()));
    std::vector<const Choice*> shown;
    for (const Choice& c : choices)
        if (aOptions & c.flag)
            shown.push_back(&c);
    // No gap follows the last button: two give 2 * 12 - 2 = 22, so x starts at 9 and the second
    // sits at 21.
    int total = static_cast<int>(shown.size()) * (buttonWidth + buttonGap) - buttonGap;
    int x = (boxWidth - total) / 2;
    TButton* firstButton = nullptr;
    for (const Choice* c : shown) {
        // The first button shown becomes the default.
        auto* b = new TButton(TRect(x, 6, x + buttonWidth, 8), c->title, c->command, firstButton ? bfNormal : bfDefault);
        d->insert(b);
        if (!firstButton)
            firstButton = b;
        x += buttonWidth + buttonGap;
    }
    if (firstButton)
        firstButton->select();
    uint16_t result;
    if (TProgram::deskTop) {
        result = TProgram::deskTop->execView(d);
    } else {
        // Without a desktop the dialog runs by itself and must be placed by hand: an 80 by 25
        // screen gives 20, 8.
        d->origin = {(con::screen_cols - boxWidth) / 2, (con::screen_rows - boxHeight) / 2};
        result = d->execute();
    }
    delete d;
    return result;
}

uint16_t messageBox(uint16_t aOptions, const char* fmt, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    // Text longer than 255 bytes is cut to leave space for the terminator.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return messageBox(buf, aOptions);
}
