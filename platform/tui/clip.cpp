/*
 * Works out which screen cells a view may write by climbing from it through its owners, narrowing
 * the area to each one and collecting the views that lie above. The climb starts from one shared
 * limit, which setDrawLimit replaces; callers can put back the old limit it returns.
 */
#include "clip.hpp"

#include "tui/view.hpp"

namespace tui {
namespace {
TRect& drawLimit()
{
    static TRect limit(0, 0, con::screen_cols, con::screen_rows);
    return limit;
}
}  // namespace

bool Clip::visible(int x, int y) const
{
    if (!area.contains({x, y}))
        return false;
    for (const TRect& r : covers)
        if (r.contains({x, y}))
            return false;
    return true;
}

TRect globalBounds(const TView* v)
{
    TPoint g = v->makeGlobal({0, 0});
    return TRect(g.x, g.y, g.x + v->size.x, g.y + v->size.y);
}

Clip clipFor(const TView* v)
{
    Clip c;
    c.area = drawLimit();
    // Covers are gathered at every level, so a window over this view's window also hides the view
    // inside it.
    for (const TView* cur = v; cur; cur = cur->owner) {
        c.area.intersect(globalBounds(cur));
        const TGroup* o = cur->owner;
        if (!o)
            break;
        bool above = false;
        // children() is taken as ordered from bottom to top: only siblings after cur can cover it.
        for (const auto& sibling : o->children()) {
            if (sibling.get() == cur)
                above = true;
            else if (above && sibling->getState(sfVisible))
                c.covers.push_back(globalBounds(sibling.get()));
        }
    }
    return c;
}

TRect setDrawLimit(const TRect& r)
{
    TRect old = drawLimit();
    drawLimit() = r;
    return old;
}

}  // namespace tui
