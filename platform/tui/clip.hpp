// Where a view may draw: inside its owners, not under views above it, within the redraw limit.
#pragma once
#include <vector>

#include "tui/geometry.hpp"

class TView;

// Where a view may write: inside the view and all its owners, inside the
// area being redrawn, and not under a view that lies above it at any level.
namespace tui {
struct Clip {
    TRect area;                // screen coordinates
    std::vector<TRect> covers; // screen coordinates
    bool visible(int x, int y) const;
};
Clip clipFor(const TView* v);
// The area that drawing is limited to (the screen, or the part that a
// removed view uncovered); returns the previous limit.
TRect setDrawLimit(const TRect& r);
TRect globalBounds(const TView* v);
}  // namespace tui
