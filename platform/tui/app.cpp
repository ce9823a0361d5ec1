/*
 * Builds the program's screen from a desktop, a status line and a menu bar, and runs its event
 * loop until cmQuit ends it. The constructor calls the three creator functions, inserts what they
 * return and publishes the parts through static pointers, so one program at a time can use them.
 * Events come in through getEvent, where the status line sees keys first, and then pass to
 * handleEvent.
 */
#include "colors.hpp"
#include "eventqueue.hpp"
#include "tui/app.hpp"

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds)
{
    // Selectable, so that the focus chain of the program runs through it.
    options |= ofSelectable;
}

void TDeskTop::draw()
{
    // The background is painted first, because TGroup::draw then draws the desktop's views over
    // it.
    for (int y = 0; y < size.y; ++y)
        writeChar(0, y, tui::color::desktopPattern, tui::color::desktop, size.x);
    TGroup::draw();
}

TProgInit::TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect), TDeskTop* (*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop)
{
}

TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      TGroup(TRect(0, 0, con::screen_cols, con::screen_rows))
{
    // Set before the parts are created, so that their constructors can already reach the program.
    application = this;
    // Events left in the queue from before this program must not be delivered to it.
    tui::discardQueuedEvents();
    state = sfVisible | sfSelected | sfFocused | sfActive | sfModal | sfExposed;
    con::set_cursor(con::CursorShape::hidden);
    TRect r = getExtent();
    // Each creator receives the full extent and cuts its own rows from it. A missing creator or a
    // null result leaves that part out, which is why getEvent tests statusLine.
    if (createDeskTop && (deskTop = createDeskTop(r)) != nullptr)
        insert(deskTop);
    if (createStatusLine && (statusLine = createStatusLine(r)) != nullptr)
        insert(statusLine);
    if (createMenuBar && (menuBar = createMenuBar(r)) != nullptr)
        insert(menuBar);
}

TProgram::~TProgram()
{
    state &= static_cast<uint16_t>(~sfExposed);
    // These are cleared before the TGroup destructor runs, so code called during its teardown
    // finds null and not a half-destroyed program.
    application = nullptr;
    deskTop = nullptr;
    statusLine = nullptr;
    menuBar = nullptr;
    tui::discardQueuedEvents();
    // The text screen is left as a program finds it at start.
    con::restore_text_mode();
}

void TProgram::handleEvent(TEvent& event)
{
    // The group goes first, so a view that clears a cmQuit event keeps the program running.
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::getEvent(TEvent& event)
{
    tui::fetchEvent(event, this);
    if (!statusLine)
        return;
    statusLine->update();
    // The caller gets the event only after the status line has had the chance to change or clear
    // it. Mouse presses elsewhere bypass the status line.
    if (event.what == evKeyDown || (event.what == evMouseDown && statusLine->mouseInView(event.mouse.where)))
        statusLine->handleEvent(event);
}

void TProgram::run()
{
    state |= sfModal | sfExposed;
    eventLoop();
}

TStatusLine* TProgram::initStatusLine(TRect r)
{
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xffff) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem("~F10~ Menu", kbF10, cmMenu));
}

TMenuBar* TProgram::initMenuBar(TRect r)
{
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, new TMenu());
}

TDeskTop* TProgram::initDeskTop(TRect r)
{
    // The lower bound is exclusive: on a 25-row screen the menu bar takes row 0, the desktop rows
    // 1 to 23 and the status line row 24.
    r.a.y += 1;
    r.b.y -= 1;
    return new TDeskTop(r);
}

TApplication::TApplication() : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop) {}
