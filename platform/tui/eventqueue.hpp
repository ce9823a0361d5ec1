// The framework's event source: queued events first, then console keys and mouse.
#pragma once
#include "tui/event.hpp"

class TView;

// The program's event source: events put back by views first, then keys and
// mouse from the console. Before waiting it places the hardware cursor for
// the focused view under root.
namespace tui {
void fetchEvent(TEvent& event, TView* root);
void queueEvent(const TEvent& event);
void discardQueuedEvents();
}  // namespace tui
