/*
 * Implements the push button, the wrapped static text and the label that lights up with its linked
 * view. Buttons and labels ask for keys before and after the focused view, and isHotKey uses the
 * owner's phase to decide which keys count in which pass. A pressed button sends its command
 * either as a broadcast to its owner or as a new command event. Buttons of one owner pass the
 * default role among themselves by broadcasts, and labels follow the focus broadcasts of their
 * link.
 */
#include <cctype>
#include <cstring>
#include <vector>

#include "colors.hpp"
#include "hotkey.hpp"
#include "tui/controls.hpp"

namespace {
constexpr char shadowRight = '\xdc';   // lower half block
constexpr char shadowBottom = '\xdf';  // upper half block

// hot must be an upper case letter, because only the typed character is raised before the
// comparison. Zero means that the text has no hot key and matches nothing.
bool isHotKey(const TView& v, const TEvent& event, char hot)
{
    if (!hot)
        return false;
    if (event.keyDown.keyCode == getAltCode(hot))
        return true;
    uint8_t ch = event.keyDown.charScan.charCode;
    // A plain letter counts only in the last pass. If it counted earlier, typing that letter into
    // an input line would press the button.
    return ch != 0 && v.owner && v.owner->phase == phPostProcess && std::toupper(ch) == static_cast<unsigned char>(hot);
}
}  // namespace

// TButton

TButton::TButton(const TRect& bounds, const char* aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds), title(aTitle ? aTitle : ""), command(aCommand), flags(aFlags), amDefault(aFlags & bfDefault)
{
    // Alt and the hot letter act before the focused view sees the key, the
    // plain letter only after it declined.
    options |= ofSelectable | ofPreProcess | ofPostProcess;
}

void TButton::draw()
{
    // A button of two or more rows gives up its last column and the row below the face to the
    // shadow; a one-row button is all face.
    bool shadow = size.y > 1;
    int face = shadow ? size.x - 1 : size.x;
    uint8_t attr = (state & sfFocused) ? tui::color::buttonFocused
                   : amDefault         ? tui::color::buttonDefault
                                       : tui::color::buttonNormal;
    TDrawBuffer b;
    b.moveChar(0, ' ', attr, face);
    int len = tui::cstrlen(title.c_str());
    // A face of 11 columns and a title of 2 start the text at (11 - 2) / 2 = 4. A title wider than
    // the face gives a negative value, which the next line raises to 0.
    int at = (flags & bfLeftJust) ? 1 : (face - len) / 2;
    b.moveCStr(at < 0 ? 0 : at, title.c_str(), attr, tui::color::buttonHot);
    if (shadow)
        b.moveChar(face, shadowRight, tui::color::buttonShadow, 1);
    writeLine(0, 0, size.x, 1, b);
    if (shadow) {
        TDrawBuffer s;
        s.moveChar(0, ' ', tui::color::buttonShadow, 1);
        // The bottom shadow starts one column in, so it looks shifted to the right of the face.
        s.moveChar(1, shadowBottom, tui::color::buttonShadow, size.x - 1);
        writeLine(0, 1, size.x, 1, s);
        for (int y = 2; y < size.y; ++y)
            writeChar(0, y, ' ', tui::color::dialog, size.x);
    }
}

void TButton::press()
{
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
        return;
    }
    TEvent e;
    e.what = evCommand;
    e.message = {command, this};
    putEvent(e);
}

void TButton::makeDefault(bool enable)
{
    // The button created with bfDefault does not announce itself. It is the one that listens to
    // the two broadcasts below and gives up or takes back the role.
    if (flags & bfDefault)
        return;
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    // Focus carries the default role with it: a focused ordinary button grabs it and returns it
    // when the focus leaves.
    if (aState & sfFocused)
        makeDefault(enable);
    if (aState & (sfFocused | sfActive))
        drawView();
}

void TButton::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (mouseInView(event.mouse.where)) {
            press();
            clearEvent(event);
        }
        break;
    case evKeyDown:
        if (isHotKey(*this, event, tui::hotKey(title.c_str())) ||
            ((state & sfFocused) && event.keyDown.charScan.charCode == ' ')) {
            press();
            clearEvent(event);
        }
        break;
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            // The group keeps mouse, key and command events from disabled views but still delivers
            // broadcasts, so the disabled state has to be tested here.
            if (amDefault && !(state & sfDisabled)) {
                press();
                clearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (flags & bfDefault) {
                // cmGrabDefault makes this false and cmReleaseDefault makes it true again.
                amDefault = event.message.command == cmReleaseDefault;
                drawView();
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// TStaticText

TStaticText::TStaticText(const TRect& bounds, const char* aText) : TView(bounds), text(aText ? aText : "") {}

// dest needs maxLen + 1 bytes, since the terminator is written at dest[maxLen]; strncpy adds none
// when the text fills maxLen.
void TStaticText::getText(char* dest, int maxLen)
{
    std::strncpy(dest, text.c_str(), static_cast<size_t>(maxLen));
    dest[maxLen] = '\0';
}

void TStaticText::draw()
{
    std::vector<char> buf(text.size() + 1);
    getText(buf.data(), static_cast<int>(text.size()));
    const char* s = buf.data();
    int w = size.x;
    int y = 0;
    bool centre = false;
    const char* p = s;
    while (y < size.y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', tui::color::text, w);
        // Once the text is used up, the remaining rows are still written as blanks.
        if (*p) {
            // This leading byte centres the text up to the next newline, including rows that come
            // from wrapping. A row of 20 with 6 characters starts at column 7.
            if (*p == '\x03') {
                centre = true;
                ++p;
            }
            // Take whole words up to the width; a word longer than the
            // width is cut.
            const char* start = p;
            const char* end = p;
            const char* q = p;
            // With a width of 8, "one two three" first yields "one two", because "three" would end
            // at 13. end marks the last word that fitted and q runs ahead of it.
            while (*q && *q != '\n' && q - start <= w) {
                while (*q == ' ')
                    ++q;
                const char* wordEnd = q;
                while (*wordEnd && *wordEnd != ' ' && *wordEnd != '\n')
                    ++wordEnd;
                if (wordEnd - start > w) {
                    if (end == start)
                        end = start + w;
                    break;
                }
                end = wordEnd;
                q = wordEnd;
            }
            int len = static_cast<int>(end - start);
            std::string line(start, static_cast<size_t>(len));
            b.moveStr(centre ? (w - len) / 2 : 0, line.c_str(), tui::color::text);
            p = end;
            // Blanks at the break are dropped, so the next row begins with a word. One newline is
            // then consumed, which lets two in a row give an empty line.
            while (*p == ' ')
                ++p;
            if (*p == '\n') {
                centre = false;
                ++p;
            }
        }
        writeLine(0, y++, w, 1, b);
    }
}

// TLabel

TLabel::TLabel(const TRect& bounds, const char* aText, TView* aLink)
    : TStaticText(bounds, aText), link(aLink), light(aLink && aLink->getState(sfFocused))
{
    // The label itself does not hold the focus, so it needs these passes to see its hot key. light
    // is set from the link's present state because an earlier focus broadcast would have been
    // missed.
    options |= ofPreProcess | ofPostProcess;
}

void TLabel::draw()
{
    uint8_t attr = light ? tui::color::labelLight : tui::color::labelNormal;
    TDrawBuffer b;
    b.moveChar(0, ' ', attr, size.x);
    b.moveCStr(1, text.c_str(), attr, tui::color::labelHot);
    writeLine(0, 0, size.x, 1, b);
}

void TLabel::handleEvent(TEvent& event)
{
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        if (link)
            link->select();
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        if (link && isHotKey(*this, event, tui::hotKey(text.c_str()))) {
            link->select();
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && link && event.message.infoPtr == link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // The event is left uncleared, so other views can react to the same focus change.
        light = event.message.command == cmReceivedFocus;
        drawView();
    }
}
