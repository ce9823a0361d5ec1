// The framework's object root and its growable collection of item pointers.
#pragma once

// Root of the framework's objects: destroy() lets a class release what it
// holds through its own virtual shutDown() before it is deleted.
class TObject {
public:
    virtual ~TObject() = default;
    virtual void shutDown() {}
    static void destroy(TObject* p);
};

using ccIndex = int;
constexpr ccIndex ccNotFound = -1;

// An array of untyped item pointers with a capacity (limit) that grows by
// delta; with delta 0 the capacity is fixed and an insert beyond it fails.
// Whether it owns its items is the derived class's choice: freeItem() frees
// one item (the base frees nothing), freeAll() frees every item, removeAll()
// only forgets them. shutDown() (and so destroy()) frees all when
// shouldDelete is set; a derived owning class also calls freeAll() in its
// destructor when it can be deleted directly.
class TCollection : public TObject {
public:
    TCollection(ccIndex aLimit, ccIndex aDelta);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    void* at(ccIndex index) const;  // nullptr outside 0 .. count - 1
    ccIndex indexOf(const void* item) const;
    ccIndex getCount() const { return count; }
    // Both return the item's index, or ccNotFound when it does not fit.
    virtual ccIndex insert(void* item);
    ccIndex atInsert(ccIndex index, void* item);
    void atPut(ccIndex index, void* item);
    void atRemove(ccIndex index);
    void remove(void* item);
    void removeAll();
    void atFree(ccIndex index);
    void free(void* item);
    void freeAll();
    void forEach(void (*action)(void* item, void* arg), void* arg);
    void* firstThat(bool (*test)(void* item, void* arg), void* arg);
    void setLimit(ccIndex aLimit);
    void shutDown() override;

    ccIndex limit = 0;
    ccIndex delta = 0;
    bool shouldDelete = true;

protected:
    virtual void freeItem(void* item);

    void** items = nullptr;
    ccIndex count = 0;
};
