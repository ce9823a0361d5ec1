/*
 * Manages a group of child views: it owns them, draws them, hands events to them and runs the
 * modal loop. The order of children_ is the stacking order, with the last one on top, so drawing
 * runs forwards and events run backwards. At most one child is current, and focus follows the
 * chain of current children downwards. execView inserts a view if needed, runs its loop until a
 * valid end command arrives and then restores the previous current child.
 */
#include <algorithm>

#include "clip.hpp"
#include "tui/view.hpp"

TGroup::TGroup(const TRect& bounds) : TView(bounds) {}

TGroup::~TGroup()
{
    current = nullptr;
    while (!children_.empty()) {
        std::unique_ptr<TView> p = std::move(children_.back());
        children_.pop_back();
        // The child is already out of the list and its owner is cleared before it is destroyed, so
        // its destructor finds no link to the dying group.
        p->owner = nullptr;
    }
}

void TGroup::draw()
{
    // Children can be added while drawing is under way only by a draw()
    // that breaks the rules, so plain iteration is safe.
    for (const auto& p : children_)
        if (p->getState(sfVisible))
            p->draw();
}

bool TGroup::owns(const TView* p) const
{
    return std::any_of(children_.begin(), children_.end(), [p](const auto& c) { return c.get() == p; });
}

TView* TGroup::first() const { return children_.empty() ? nullptr : children_.back().get(); }

void TGroup::doHandle(TView* p, TEvent& event)
{
    // A handler may have removed or deleted a child meanwhile.
    if (!p || event.what == evNothing || !owns(p))
        return;
    // Disabled children still get broadcasts, so they can keep their state up to date.
    if ((p->state & sfDisabled) && (event.what & (evMouse | evKeyboard | evCommand)))
        return;
    p->handleEvent(event);
}

void TGroup::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    // A copy is walked because handlers may insert, remove or raise children, which would
    // invalidate iterators into children_.
    std::vector<TView*> snapshot;
    snapshot.reserve(children_.size());
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        snapshot.push_back(it->get());

    if (event.what & (evKeyboard | evCommand)) {
        // Key and command events make three passes until one child clears them. Children read
        // phase through their owner, as isHotKey does, to tell the passes apart.
        phase = phPreProcess;
        for (TView* p : snapshot)
            if (p->options & ofPreProcess)
                doHandle(p, event);
        phase = phFocused;
        doHandle(current, event);
        phase = phPostProcess;
        for (TView* p : snapshot)
            if (p->options & ofPostProcess)
                doHandle(p, event);
        phase = phFocused;
    } else if (event.what & evBroadcast) {
        for (TView* p : snapshot)
            doHandle(p, event);
    } else if (event.what & evMouse) {
        for (TView* p : snapshot)
            if (p->getState(sfVisible) && p->mouseInView(event.mouse.where)) {
                doHandle(p, event);
                // Only the topmost view under the pointer gets the event, even if it ignores it;
                // covered views must not react to clicks.
                break;
            }
    }
}

void TGroup::setState(uint16_t aState, bool enable)
{
    TView::setState(aState, enable);
    // Every child learns of activation, but focus goes to the current child alone.
    if (aState & sfActive)
        for (const auto& p : children_)
            p->setState(sfActive, enable);
    if ((aState & sfFocused) && current)
        current->setState(sfFocused, enable);
}

uint16_t TGroup::dataSize()
{
    uint16_t n = 0;
    for (const auto& p : children_)
        n = static_cast<uint16_t>(n + p->dataSize());
    return n;
}

// The record is the children's data laid end to end in stacking order, bottom first. setData reads
// it in the same order, so raising a child in between changes the layout.
void TGroup::getData(void* rec)
{
    auto* at = static_cast<char*>(rec);
    for (const auto& p : children_) {
        p->getData(at);
        at += p->dataSize();
    }
}

void TGroup::setData(void* rec)
{
    auto* at = static_cast<char*>(rec);
    for (const auto& p : children_) {
        p->setData(at);
        at += p->dataSize();
    }
}

bool TGroup::valid(uint16_t command)
{
    // Stops at the first child that refuses; those after it are not asked.
    return std::all_of(children_.begin(), children_.end(), [command](const auto& p) { return p->valid(command); });
}

void TGroup::endModal(uint16_t command)
{
    // A group that is not modal passes the command on, so it can reach the modal one around it.
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

uint16_t TGroup::execute()
{
    // A view run on its own is a root: it draws straight on the screen.
    bool root = owner == nullptr;
    if (root) {
        // An owned view gets its modal state from execView; a root has nobody to set these flags.
        state |= sfExposed | sfModal;
        setState(sfSelected, true);
        setState(sfFocused, true);
        drawView();
    }
    eventLoop();
    if (root)
        state &= static_cast<uint16_t>(~(sfExposed | sfModal));
    return endState;
}

void TGroup::insert(TView* p) { insertBefore(p, nullptr); }

void TGroup::insertBefore(TView* p, TView* target)
{
    if (!p)
        return;
    // The old owner must let go first, or two groups would each delete the view.
    if (p->owner)
        p->owner->remove(p);
    // A dialog 52 wide in a group 80 wide lands at (80 - 52) / 2 = 14.
    if (p->options & ofCenterX)
        p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY)
        p->origin.y = (size.y - p->size.y) / 2;
    // The view goes directly beneath target. A null or foreign target gives end(), which puts it
    // on top.
    auto pos = std::find_if(children_.begin(), children_.end(), [target](const auto& c) { return c.get() == target; });
    children_.insert(pos, std::unique_ptr<TView>(p));
    p->owner = this;
    if (state & sfActive)
        p->setState(sfActive, true);
    // The first child that can take the focus becomes current; later ones leave the choice alone.
    if (!current && (p->options & ofSelectable) && p->getState(sfVisible) && !(p->state & sfDisabled))
        setCurrent(p);
    if (p->getState(sfVisible))
        p->drawView();
}

void TGroup::remove(TView* p)
{
    auto it = std::find_if(children_.begin(), children_.end(), [p](const auto& c) { return c.get() == p; });
    if (it == children_.end())
        return;
    // Done while p is still a child, so it loses its focus and selection in the normal way. No
    // other child is chosen in its place.
    if (current == p)
        setCurrent(nullptr);
    bool wasVisible = p->getState(sfVisible);
    TRect bounds = p->getBounds();
    // Gives ownership back to the caller instead of deleting the view.
    it->release();
    children_.erase(it);
    p->owner = nullptr;
    if (wasVisible)
        redrawArea(bounds);
}

uint16_t TGroup::execView(TView* p)
{
    if (!p)
        return cmCancel;
    TView* saveCurrent = current;
    // A view that was already a child stays in the group afterwards; one inserted here is taken
    // out again and still belongs to the caller.
    bool inserted = p->owner == nullptr;
    if (inserted)
        insert(p);
    p->setState(sfModal, true);
    setCurrent(p);
    uint16_t result = p->execute();
    p->setState(sfModal, false);
    if (inserted)
        remove(p);
    // The earlier current child may have gone while the modal loop ran, so it is looked up before
    // it is used.
    if (saveCurrent != p && (saveCurrent == nullptr || owns(saveCurrent)))
        setCurrent(saveCurrent);
    return result;
}

void TGroup::setCurrent(TView* p)
{
    if (current == p)
        return;
    if (current) {
        TView* old = current;
        // Focus is taken away before the selection and given after it, so a focused child is also
        // selected. A group without focus passes none on; its setState does that later.
        if (state & sfFocused)
            old->setState(sfFocused, false);
        old->setState(sfSelected, false);
    }
    current = p;
    if (p) {
        p->setState(sfSelected, true);
        if (state & sfFocused)
            p->setState(sfFocused, true);
    }
}

void TGroup::selectNext(bool backwards)
{
    int n = static_cast<int>(children_.size());
    if (n == 0)
        return;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (children_[i].get() == current)
            at = i;
    // Chosen so that the first step lands on index 0 going forwards and on n - 1 going backwards.
    if (at < 0)
        at = backwards ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The second modulo corrects a negative remainder: with at 0, n 5 and one step back, -1
        // becomes 4. The last step returns to the starting child.
        TView* p = children_[((at + (backwards ? -k : k)) % n + n) % n].get();
        if ((p->options & ofSelectable) && p->getState(sfVisible) && !(p->state & sfDisabled)) {
            p->select();
            return;
        }
    }
}

void TGroup::makeTop(TView* p)
{
    auto it = std::find_if(children_.begin(), children_.end(), [p](const auto& c) { return c.get() == p; });
    if (it == children_.end() || it + 1 == children_.end())
        return;
    std::unique_ptr<TView> keep = std::move(*it);
    children_.erase(it);
    children_.push_back(std::move(keep));
    p->drawView();
}

void TGroup::redraw() { drawView(); }

void TGroup::redrawArea(const TRect& r)
{
    if (!exposed())
        return;
    TPoint g = makeGlobal(r.a);
    TRect area(g.x, g.y, g.x + r.b.x - r.a.x, g.y + r.b.y - r.a.y);
    // This first call serves to learn the limit in force. The area is then cut to it, so a nested
    // redraw cannot paint outside the outer one, and the old limit is put back at the end.
    TRect old = tui::setDrawLimit(area);
    TRect limit = area;
    limit.intersect(old);
    tui::setDrawLimit(limit);
    if (!limit.isEmpty())
        draw();
    tui::setDrawLimit(old);
}

uint16_t TGroup::getHelpCtx()
{
    // Asks down the chain of current children; a group's own context counts only if they have
    // none.
    uint16_t h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? helpCtx : h;
}

uint16_t TGroup::eventLoop()
{
    do {
        // Zero means still running, so an end command must not be zero. When valid refuses, the
        // loop starts over from here.
        endState = 0;
        do {
            TEvent event;
            getEvent(event);
            handleEvent(event);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}
