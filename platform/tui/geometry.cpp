/*
 * Clips a rectangle to another in place; without overlap it becomes a default TRect.
 */
#include <algorithm>

#include "tui/geometry.hpp"

TRect& TRect::intersect(const TRect& r)
{
    a.x = std::max(a.x, r.a.x);
    a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x);
    b.y = std::min(b.y, r.b.y);
    if (isEmpty())
        *this = TRect();
    return *this;
}
