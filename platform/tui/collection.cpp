/*
 * Keeps an ordered array of void pointers that can grow in steps of delta. Inserting and removing
 * shift the tail, so the indexes run from 0 to count - 1 without gaps. The remove calls only drop
 * pointers, while the free calls also hand them to freeItem, which does nothing in this base
 * version. TObject::destroy runs shutDown before delete, and shutDown is where a collection lets
 * go of its items.
 */
#include <algorithm>
#include <cstring>

#include "tui/objects.hpp"

void TObject::destroy(TObject* p)
{
    if (p) {
        // ~TCollection releases just the pointer array, so without this call the items of a
        // collection would stay allocated.
        p->shutDown();
        delete p;
    }
}

TCollection::TCollection(ccIndex aLimit, ccIndex aDelta) : delta(aDelta < 0 ? 0 : aDelta)
{
    setLimit(aLimit);
}

TCollection::~TCollection() { delete[] items; }

void TCollection::shutDown()
{
    if (shouldDelete)
        freeAll();
    else
        removeAll();
}

void* TCollection::at(ccIndex index) const
{
    return index >= 0 && index < count ? items[index] : nullptr;
}

ccIndex TCollection::indexOf(const void* item) const
{
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    return ccNotFound;
}

ccIndex TCollection::insert(void* item) { return atInsert(count, item); }

ccIndex TCollection::atInsert(ccIndex index, void* item)
{
    if (index < 0 || index > count)
        return ccNotFound;
    if (count == limit) {
        if (delta == 0)
            return ccNotFound;
        // With limit 10 and delta 5 the eleventh item raises the limit to 15. With delta 0 it is
        // refused and stays with the caller.
        setLimit(limit + delta);
    }
    std::memmove(items + index + 1, items + index, sizeof(void*) * static_cast<size_t>(count - index));
    items[index] = item;
    ++count;
    return index;
}

void TCollection::atPut(ccIndex index, void* item)
{
    if (index >= 0 && index < count)
        items[index] = item;
}

void TCollection::atRemove(ccIndex index)
{
    if (index < 0 || index >= count)
        return;
    --count;
    // count is already lowered here: removing index 1 of 5 moves 4 - 1 = 3 pointers.
    std::memmove(items + index, items + index + 1, sizeof(void*) * static_cast<size_t>(count - index));
}

void TCollection::remove(void* item) { atRemove(indexOf(item)); }

void TCollection::removeAll() { count = 0; }

void TCollection::atFree(ccIndex index)
{
    void* item = at(index);
    // The entry leaves the array before freeItem runs, so the collection no longer holds it by
    // then.
    atRemove(index);
    if (item)
        freeItem(item);
}

void TCollection::free(void* item)
{
    ccIndex i = indexOf(item);
    if (i != ccNotFound)
        atFree(i);
}

void TCollection::freeAll()
{
    // Emptied first, so a freeItem that looks at the collection sees no
    // released item.
    ccIndex n = count;
    void** old = items;
    count = 0;
    for (ccIndex i = 0; i < n; ++i)
        freeItem(old[i]);
}

void TCollection::forEach(void (*action)(void*, void*), void* arg)
{
    for (ccIndex i = 0; i < count; ++i)
        action(items[i], arg);
}

void* TCollection::firstThat(bool (*test)(void*, void*), void* arg)
{
    for (ccIndex i = 0; i < count; ++i)
        if (test(items[i], arg))
            return items[i];
    return nullptr;
}

void TCollection::setLimit(ccIndex aLimit)
{
    aLimit = std::max(aLimit, count);
    if (aLimit == limit && items)
        return;
    // The new array has at least one slot and is made before the old one goes, so a throwing new
    // leaves the collection as it was.
    auto** fresh = new void*[static_cast<size_t>(std::max<ccIndex>(aLimit, 1))];
    if (count)
        std::memcpy(fresh, items, sizeof(void*) * static_cast<size_t>(count));
    delete[] items;
    items = fresh;
    limit = aLimit;
}

void TCollection::freeItem(void*) {}
