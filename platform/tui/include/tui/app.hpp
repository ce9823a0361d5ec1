// The program object: desktop, status line and menu bar, and the event loop that runs them.
#pragma once
#include "tui/menus.hpp"
#include "tui/statusline.hpp"
#include "tui/view.hpp"

// The area between the menu line and the status line, with its pattern.
class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);
    void draw() override;
};

// The creators a program is built from; a virtual base, so the most-derived
// class chooses them.
class TProgInit {
public:
    TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect), TDeskTop* (*cDeskTop)(TRect));

protected:
    TStatusLine* (*createStatusLine)(TRect);
    TMenuBar* (*createMenuBar)(TRect);
    TDeskTop* (*createDeskTop)(TRect);
};

// The whole screen: desktop, status line and menu bar. getEvent takes keys
// and mouse from the console (waiting without spinning) and lets the status
// line see them first; cmQuit ends run(). One program exists at a time.
class TProgram : public TGroup, public virtual TProgInit {
public:
    TProgram();
    ~TProgram() override;

    void handleEvent(TEvent& event) override;
    void getEvent(TEvent& event) override;
    virtual void run();

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDeskTop* initDeskTop(TRect r);

    static TProgram* application;
    static TDeskTop* deskTop;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
};

class TApplication : public TProgram {
public:
    TApplication();
};
