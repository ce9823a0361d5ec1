/*
 * Checks that heap vectors with a chosen lower bound index the right elements, report bad releases
 * and copy by index. A block holds one spare element below the lower bound, and a release is given
 * the same bound again to find the start of the block. The tests share one heap and free what they
 * allocate, as one of them requires a heap without live blocks. Headless sessions supply the
 * awaited keys and show the messages.
 */
#include <gtest/gtest.h>

#include "console/headless.hpp"
#include "runtime/heap.hpp"
#include "support/screen_rows.hpp"
#include "util/vectors.hpp"

namespace {

using test_support::row;

TEST(Vectors, IndexRangeStartsAfterTheSpare)
{
    const std::size_t before = rt::live_blocks();
    f_vector v = allocate_f_vector(1, 10);
    EXPECT_EQ(&v[0], v.block());  // index 0 is the spare
    EXPECT_EQ(&v[10], v.block() + 10);
    for (int i = 0; i <= 10; ++i)
        v[i] = static_cast<float>(i);
    EXPECT_EQ(rt::block_check(v.block()), rt::BlockStatus::used);

    d_vector d = allocate_d_vector(-3, 2);
    // Lower bound -3 puts the block start at index -4, so index 2 is element 2 - (-4) = 6.
    EXPECT_EQ(&d[-4], d.block());
    EXPECT_EQ(&d[2], d.block() + 6);
    for (int i = -4; i <= 2; ++i)
        d[i] = i;

    ui_vector u = allocate_ui_vector(5, 4);  // no usable element, one block element
    u[4] = 7;
    EXPECT_EQ(rt::live_blocks(), before + 3);

    con::HeadlessSession s;
    free_f_vector(v, 1);
    free_d_vector(d, -3);
    free_ui_vector(u, 5);
    EXPECT_EQ(rt::live_blocks(), before);
    EXPECT_EQ(row(1), "");  // clean releases say nothing
}

TEST(Vectors, BadReleaseIsReportedAndSurvived)
{
    struct Case {
        const char* what;
        int lo_shift;  // added to the right lower bound
        const char* message;
    };
    const Case cases[] = {
        {"wrong lower bound", 1, "Attempt to free unallocated or bad f_vector. Code: -2"},
        {"second release", 0, "Attempt to free unallocated or bad f_vector. Code: 3"},
    };
    f_vector keep = allocate_f_vector(1, 4);  // the heap is never empty here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con::HeadlessSession s;
        s->keys("x");
        f_vector v = allocate_f_vector(2, 6);
        if (c.lo_shift == 0)
            free_f_vector(v, 2);
        free_f_vector(v, static_cast<int16_t>(2 + c.lo_shift));
        EXPECT_EQ(row(2), c.message);
        EXPECT_EQ(s->pending(), 0u);  // waited for the key
        if (c.lo_shift != 0) {
            // A refused release leaves the block in use, so it still has to be freed with its real
            // bound.
            EXPECT_EQ(rt::block_check(v.block()), rt::BlockStatus::used);
            free_f_vector(v, 2);
        }
    }
    free_f_vector(keep, 1);
}

TEST(Vectors, ReleaseOnAnEmptyHeapReportsCodeOne)
{
    // Code 1 is the answer of a heap with no live block, so a leftover one stops the test here.
    ASSERT_EQ(rt::live_blocks(), 0u);
    con::HeadlessSession s;
    s->keys("x");
    uint16_t not_from_the_heap[4] = {};
    free_ui_vector(ui_vector(not_from_the_heap, 1), 1);
    EXPECT_EQ(row(2), "Attempt to free unallocated or bad ui_vector. Code: 1");
}

TEST(Vectors, CopyMovesTheSameIndicesAndMayOverlap)
{
    f_vector a = allocate_f_vector(1, 6);
    f_vector b = allocate_f_vector(0, 8);
    for (int i = 1; i <= 6; ++i)
        a[i] = static_cast<float>(10 * i);
    for (int i = 0; i <= 8; ++i)
        b[i] = -1.0f;
    // Arguments are source, destination, first index and count: a[2] to a[4] land in b[2] to b[4].
    copy_f_vector(a, b, 2, 3);
    const float expected_b[] = {-1, -1, 20, 30, 40, -1, -1, -1, -1};
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(b[i], expected_b[i]) << "index " << i;

    // A view of a's block one element on: index i of it is a's index i + 1.
    f_vector shifted(a.block() + 1, 1);
    // a[1] to a[4] go to a[2] to a[5]. Copying upwards one by one would overwrite a[2] before it
    // was read and spread 10 through the range.
    copy_f_vector(a, shifted, 1, 4);
    const float expected_a[] = {10, 10, 20, 30, 40, 60};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(a[i], expected_a[i - 1]) << "index " << i;

    copy_f_vector(b, a, 1, 0);
    EXPECT_EQ(a[1], 10.0f);

    d_vector x = allocate_d_vector(1, 2);
    d_vector y = allocate_d_vector(1, 2);
    x[1] = 0.1;
    x[2] = 0.2;
    copy_d_vector(x, y, 1, 2);
    EXPECT_EQ(y[2], 0.2);
    ui_vector p = allocate_ui_vector(1, 2);
    ui_vector q = allocate_ui_vector(1, 2);
    p[2] = 65535;
    copy_ui_vector(p, q, 2, 1);
    EXPECT_EQ(q[2], 65535);

    con::HeadlessSession s;
    free_f_vector(a, 1);
    free_f_vector(b, 0);
    free_d_vector(x, 1);
    free_d_vector(y, 1);
    free_ui_vector(p, 1);
    free_ui_vector(q, 1);
    EXPECT_EQ(row(1), "");
}

TEST(VectorsDeathTest, FatalMessageWaitsForAKeyAndExitsWithOne)
{
    // The key is queued and the dump registered before the fatal call, which does not return. The
    // pattern wants row 1 blank, so the earlier output must be gone when the message appears on
    // rows 5 and 6.
    EXPECT_EXIT(
        {
            con::HeadlessSession s;
            s->keys("x");
            con::at_restore(test_support::dump_screen);
            con::printf("earlier output");
            utvect_error_msg("f_vector allocation failed.");
        },
        testing::ExitedWithCode(1),
        "01\\| *\n.*05\\|UTVECT Run time error: *\n06\\|f_vector allocation failed\\. *\n");
}

}  // namespace
