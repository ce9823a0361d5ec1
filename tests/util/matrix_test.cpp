/*
 * Checks how matrices are laid out, linked, filled and released, and what happens when memory runs
 * out. Values lie row-major in one block with slot 0 unused, and tables of pointers lead to them,
 * one for each index but the last. The tests compare element addresses with positions worked out
 * by position(), and the number of live heap blocks before and after. The random fills are
 * compared with draws replayed from the same seed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/headless.hpp"
#include "runtime/heap.hpp"
#include "runtime/random.hpp"
#include "util/matrix.hpp"
#include "support/screen_rows.hpp"

// The allocation-failure test needs a failed request to come back as null
// under the address sanitizer too.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using test_support::row;

// Value position of an element from its offsets in each index, row-major.
std::ptrdiff_t position(std::initializer_list<int> offsets, std::initializer_list<int> counts)
{
    // Each step multiplies by the count of the index and adds its offset. Offsets {1, 2} with
    // counts {3, 3} give 1, then 1 * 3 + 2 = 5, and the result is slot 6. Both lists must be
    // equally long, as the counts are walked without a check of their own.
    std::ptrdiff_t p = 0;
    auto c = counts.begin();
    for (int o : offsets)
        p = p * *c++ + o;
    return 1 + p;
}

TEST(Matrix, TwoIndicesLieRowMajorInOneBlock)
{
    const std::size_t before = rt::live_blocks();
    f_matrix2d m = matrix2d(1, 3, 1, 4);
    // One block for the row pointers and one for the values.
    EXPECT_EQ(rt::live_blocks(), before + 2);
    float* values = m.values();
    // Row 2 starts after the four values of row 1, which take slots 1 to 4.
    EXPECT_EQ(&m[2][1], values + 5);
    EXPECT_EQ(&m[3][4], values + 12);
    EXPECT_EQ(m.row(2), values + 5);

    for (int k = 0; k <= 12; ++k)
        values[k] = -1.0f;
    for (int j = 1; j <= 4; ++j)
        m[2][j] = static_cast<float>(j);
    // Writing row 2 may touch slots 5 to 8 only, where the values are 1 to 4, that is k - 4. Slot
    // 0 and the neighbouring rows must keep -1.
    for (int k = 0; k <= 12; ++k) {
        const bool in_row_2 = k >= 5 && k <= 8;
        EXPECT_EQ(values[k], in_row_2 ? static_cast<float>(k - 4) : -1.0f) << "value " << k;
    }

    // Lower bounds other than 1, a negative one among them, move only the indices, not the
    // storage: n[0][4] has offsets 1 and 1 and lies in slot 5.
    f_matrix2d n = matrix2d(-1, 1, 3, 5);
    for (int i = -1; i <= 1; ++i)
        for (int j = 3; j <= 5; ++j)
            EXPECT_EQ(&n[i][j], n.values() + position({i + 1, j - 3}, {3, 3}));
    free_matrix2d(m, 1, 1);
    // Freeing takes the lower bounds the matrix was made with.
    free_matrix2d(n, -1, 3);
    EXPECT_EQ(rt::live_blocks(), before);
}

TEST(Matrix, ThreeAndFourIndicesLinkEveryLevelRowMajor)
{
    const std::size_t before = rt::live_blocks();
    f_matrix3d a = matrix3d(0, 2, 1, 3, -2, 1);
    EXPECT_EQ(rt::live_blocks(), before + 3);
    for (int i = 0; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            // The middle table is row-major with an unused slot 0 as well, so its entries can be
            // checked with position() like the values.
            EXPECT_EQ(a.row(i) + (j - 1), static_cast<float**>(a.block(1)) + position({i, j - 1}, {3, 3}));
            for (int k = -2; k <= 1; ++k)
                EXPECT_EQ(&a[i][j][k], a.values() + position({i, j - 1, k + 2}, {3, 3, 4}));
        }

    f_matrix4d b = matrix4d(1, 2, 0, 2, 1, 2, 5, 7);
    // Four blocks for this matrix on top of the three still held by the other.
    EXPECT_EQ(rt::live_blocks(), before + 7);
    // For example b[2][1][2][6] has offsets 1, 1, 1, 1 and lies in slot 29.
    for (int i = 1; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            for (int k = 1; k <= 2; ++k)
                for (int l = 5; l <= 7; ++l)
                    EXPECT_EQ(&b[i][j][k][l], b.values() + position({i - 1, j, k - 1, l - 5}, {2, 3, 2, 3}));
    free_matrix3d(a, 0, 1, -2);
    free_matrix4d(b, 1, 0, 1, 5);
    EXPECT_EQ(rt::live_blocks(), before);
    free_matrix2d(f_matrix2d(), 1, 1);  // a null handle releases nothing
}

TEST(Matrix, HandleServesDoubleBlocksLinkedByTheCaller)
{
    // The vectors own the memory, each with one spare element for the unused slot 0, and must
    // outlive the handle.
    std::vector<double*> rows(3 + 1);
    std::vector<double> values(3 * 2 + 1);
    link_table(rows.data(), values.data(), 3, 2);
    // Rows count from 1 and columns from 0 here, so w[3][1] is the second value of row 3, slot 6.
    one_based_matrix2d<double> w({rows.data(), values.data()}, {1, 0});
    w[3][1] = 2.5;
    EXPECT_EQ(values[6], 2.5);
    EXPECT_EQ(w.row(2)[1], values[4]);
}

TEST(Matrix, RandomFillsRepeatAndVisitInTheirOrder)
{
    // Replays the generator from seed 1 and returns the value made from the given draw, counted
    // from 0. It reseeds the shared generator, so each fill must be complete before its values are
    // compared.
    auto expected = [](int draw, float range) {
        rt::srand(1);
        int k = 0;
        for (int d = 0; d <= draw; ++d)
            k = rt::rand();
        // Maps a draw to a value from -range up to but not including range: 0 gives -range and
        // 16384 gives 0.
        return range * (2.0f * (static_cast<float>(k) / 32768.0f) - 1.0f);
    };

    f_matrix2d m = matrix2d(1, 3, 1, 2);
    f_matrix2d n = matrix2d(1, 3, 1, 2);
    rand_init_2d_matrix(m, 3, 2, 0.5f);
    // The second fill matches the first with no reseeding in between, so the fill itself must
    // start the sequence again.
    rand_init_2d_matrix(n, 3, 2, 0.5f);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(m[i][j], n[i][j]);
            EXPECT_EQ(m[i][j], expected((i - 1) * 2 + (j - 1), 0.5f));
            EXPECT_GE(m[i][j], -0.5f);
            EXPECT_LT(m[i][j], 0.5f);
        }

    struct Case {
        int i, j, k;
    };
    // The third index turns slowest.
    const Case order[] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {1, 1, 2}, {1, 2, 2}, {2, 1, 2}, {2, 2, 2}};
    f_matrix3d a = matrix3d(1, 2, 1, 2, 1, 2);
    rand_init_3d_matrix(a, 2, 2, 2, 3.0f);
    // The order of draws is not that of storage: draw 4 goes to a[1][1][2], which lies in slot 2.
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(a[order[d].i][order[d].j][order[d].k], expected(d, 3.0f)) << "draw " << d;

    f_matrix4d b = matrix4d(1, 2, 1, 2, 1, 2, 1, 2);
    rand_init_4d_matrix(b, 2, 2, 2, 2, 1.0f);
    // With four indices the draws do follow storage, the last index turning fastest.
    for (int d = 0; d < 16; ++d)
        EXPECT_EQ(b.values()[1 + d], expected(d, 1.0f)) << "draw " << d;

    free_matrix2d(m, 1, 1);
    free_matrix2d(n, 1, 1);
    free_matrix3d(a, 1, 1, 1);
    free_matrix4d(b, 1, 1, 1, 1);
}

TEST(Matrix, ConstantFillsStartAtOneAndLeaveTheGenerator)
{
    f_matrix2d m = matrix2d(0, 2, 0, 2);
    // Nine elements and the unused slot 0.
    std::fill(m.values(), m.values() + 10, -1.0f);
    // The fill runs from 1 to the given counts whatever the lower bounds, so row 0 and column 0
    // keep -1.
    init_2d_matrix(m, 2, 2, 4.0f);
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            EXPECT_EQ(m[i][j], i >= 1 && j >= 1 ? 4.0f : -1.0f);
    free_matrix2d(m, 0, 0);

    rt::srand(7);
    rt::rand();
    const int second = rt::rand();
    rt::srand(7);
    rt::rand();
    f_matrix3d a = matrix3d(1, 2, 1, 3, 1, 2);
    init_3d_matrix(a, 2, 3, 2, 0.25f);
    // A fill that drew a number or reseeded would have moved the generator off its second draw
    // after seed 7.
    EXPECT_EQ(rt::rand(), second);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(a.values()[k], 0.25f);
    free_matrix3d(a, 1, 1, 1);
}

TEST(Matrix, NonFatalMessageSitsBetweenEmptyLines)
{
    con::HeadlessSession s;
    s->keys("x");
    // Starting in the middle of row 4 shows that the message begins at column 1 of a later row,
    // with an empty row before and after it.
    con::goto_xy(30, 4);
    utmc_msg("Problem reading 2d matrix at i,j");
    EXPECT_EQ(row(6), "Problem reading 2d matrix at i,j");
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(con::where_y(), 9);
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(7), "");
}

TEST(MatrixDeathTest, FailedValueBlockIsFatalAfterAKey)
{
    // The statement runs in a child process, so neither the lowered limit nor the exit reaches the
    // other tests. The limit leaves 32 MB above what is in use: the two small pointer tables fit,
    // while 32 * 32 * 32767 floats do not, so the third request fails. The screen goes to stderr
    // as the session is restored, each row led by its number and padded with blanks, which the
    // pattern allows for.
    EXPECT_EXIT(
        {
            con::HeadlessSession s;
            s->keys("x");
            con::at_restore(test_support::dump_screen);
            // Leave room for small requests only; the value block below needs 128 MB.
            std::ifstream status("/proc/self/status");
            std::string line;
            rlim_t data = 0;
            while (std::getline(status, line))
                if (line.rfind("VmData:", 0) == 0)
                    data = std::stoull(line.substr(7)) * 1024;
            rlimit limit{};
            getrlimit(RLIMIT_DATA, &limit);
            limit.rlim_cur = data + (32u << 20);
            setrlimit(RLIMIT_DATA, &limit);
            matrix3d(1, 32, 1, 32, 1, 32767);
        },
        testing::ExitedWithCode(1),
        "05\\|UTMATRIX Run time error: *\n06\\|Memory allocation 3 failed in matrix3d *\n");
}

}  // namespace
