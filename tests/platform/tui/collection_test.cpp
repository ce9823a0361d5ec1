/*
 * Checks TCollection from three sides: how it grows or refuses items, how indexes shift on removal
 * and insertion, and who frees the items. The first two tests store addresses of local ints, which
 * must not be freed, so they use the plain class. The ownership test stores heap ints in
 * IntCollection, whose count lives in the test and can still be read once the collection is gone.
 */
#include <gtest/gtest.h>

#include "tui/objects.hpp"

namespace {

// Frees its items, counting them.
class IntCollection : public TCollection {
public:
    IntCollection(ccIndex limit, ccIndex delta, int& freed) : TCollection(limit, delta), freed_(freed) {}
    // Has to run here: once the base destructor runs, a virtual call no longer reaches this
    // class's freeItem.
    ~IntCollection() override { freeAll(); }

private:
    void freeItem(void* item) override
    {
        delete static_cast<int*>(item);
        ++freed_;
    }
    int& freed_;
};

TEST(Collection, GrowsByDeltaAndFixedCapacityRefusesSafely)
{
    struct Case {
        ccIndex limit, delta;
        int inserts;
        ccIndex count, finalLimit;
    };
    // With limit 2 and delta 3 the limit goes 2, 5, 8 for six items. With delta 0 the third insert
    // into a limit of 2 returns ccNotFound and the count stays 2.
    const Case cases[] = {
        {2, 0, 3, 2, 2},
        {2, 3, 6, 6, 8},
        {0, 1, 3, 3, 3},
        {100, 0, 100, 100, 100},
    };
    for (const Case& c : cases) {
        TCollection col(c.limit, c.delta);
        int values[200];
        for (int i = 0; i < c.inserts; ++i) {
            ccIndex at = col.insert(&values[i]);
            EXPECT_EQ(at, i < c.count ? i : ccNotFound) << c.limit << "/" << c.delta << " insert " << i;
        }
        EXPECT_EQ(col.getCount(), c.count);
        EXPECT_EQ(col.limit, c.finalLimit);
        EXPECT_EQ(col.at(c.count - 1), &values[c.count - 1]);
        EXPECT_EQ(col.at(c.count), nullptr);
    }
}

TEST(Collection, IndexingRemovalAndIteration)
{
    TCollection col(4, 4);
    int v[5] = {1, 2, 3, 4, 5};
    for (int& x : v)
        col.insert(&x);
    EXPECT_EQ(col.indexOf(&v[3]), 3);
    col.atRemove(1);
    EXPECT_EQ(col.indexOf(&v[1]), ccNotFound);
    EXPECT_EQ(col.at(1), &v[2]);
    // The order is now 2, 1, 3, 4, 5, so the first item above 3 is v[3].
    col.atInsert(0, &v[1]);
    int sum = 0;
    col.forEach([](void* item, void* arg) { *static_cast<int*>(arg) += *static_cast<int*>(item); }, &sum);
    EXPECT_EQ(sum, 1 + 2 + 3 + 4 + 5);
    void* big = col.firstThat([](void* item, void*) { return *static_cast<int*>(item) > 3; }, nullptr);
    EXPECT_EQ(big, &v[3]);
}

TEST(Collection, OwningCollectionFreesItsItemsAndRemoveAllKeepsThem)
{
    int freed = 0;
    int* kept = new int(7);
    {
        IntCollection col(10, 0, freed);
        col.insert(new int(1));
        col.insert(new int(2));
        col.freeAll();
        EXPECT_EQ(freed, 2);
        col.insert(kept);
        // Drops the pointer without freeItem, so the count stays 2 and the test still owns kept.
        col.removeAll();
        EXPECT_EQ(col.getCount(), 0);
        col.insert(new int(3));
    }
    EXPECT_EQ(freed, 3);  // the destructor freed the last item, not the removed one
    delete kept;

    freed = 0;
    auto* col = new IntCollection(4, 0, freed);
    col->insert(new int(1));
    TObject::destroy(col);
    EXPECT_EQ(freed, 1);
}

}  // namespace
