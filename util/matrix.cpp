/*
 * Builds, fills and releases float matrices of two to four indices, each a single block of values
 * reached through pointer tables. The matrix functions size each level with product, get its block
 * from take and connect the levels with link_table before handing back a handle with the lower
 * bounds. A failed allocation ends the program in utmc_error_msg, so a returned handle is
 * complete. The fills write through such a handle, and the free functions share release.
 */
#include "util/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "console/console.hpp"
#include "runtime/heap.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"

namespace {

constexpr std::size_t impossible = SIZE_MAX;  // a request no heap can grant

// Product of the counts; impossible when one is negative or it overflows.
std::size_t product(std::initializer_list<int> counts)
{
    std::size_t n = 1;
    for (int c : counts)
        if (c < 0 || __builtin_mul_overflow(n, static_cast<std::size_t>(c), &n))
            return impossible;
    return n;
}

// A block of entries + 1 elements (the spare first), or the fatal message.
template <typename E>
E* take(std::size_t entries, const char* failure)
{
    std::size_t bytes = 0;
    void* p = nullptr;
    // The test for impossible must come first: adding 1 to SIZE_MAX would wrap to 0 and ask for an
    // empty block.
    if (entries != impossible && !__builtin_mul_overflow(entries + 1, sizeof(E), &bytes))
        p = rt::block_alloc(bytes);
    if (!p)
        utmc_error_msg(failure);
    return static_cast<E*>(p);
}

template <int N>
void release(const one_based_matrix<float, N>& m)
{
    // The handle is a copy, so the caller's own handle still tests true afterwards and must not be
    // used again. Null levels are skipped, which lets a default handle through.
    for (int level = N - 1; level >= 0; --level)
        if (void* p = m.block(level))
            rt::block_free(p);
}

float random_value(float range)
{
    // A draw of 0 gives -range and a draw of 0.75 gives half of range; range itself is not
    // reached, as frand stays below 1.
    const float r = 2.0f * frand() - 1.0f;  // rounded to single precision before scaling
    return range * r;
}

}  // namespace

// For bounds 1..3 and 1..4 the table has 3 entries and the values 12, plus a spare each. Rows 1, 2
// and 3 then start at values 1, 5 and 9.
f_matrix2d matrix2d(int16_t rl, int16_t rh, int16_t cl, int16_t ch)
{
    const int nrow = rh - rl + 1;
    const int ncol = ch - cl + 1;
    const std::size_t n1 = product({nrow});
    const std::size_t n2 = product({nrow, ncol});
    auto** rows = take<float*>(n1, "Memory allocation 1 failed in matrix2d");
    auto* values = take<float>(n2, "Memory allocation 2 failed in matrix2d");
    // A negative ncol cannot get here as a huge stride: product has made n2 impossible and take
    // has ended the program.
    link_table(rows, values, n1, static_cast<std::size_t>(ncol));
    return f_matrix2d({rows, values}, {rl, cl});
}

// For 2 x 3 x 4 the levels hold 2, 6 and 24 entries. Entry 2 of the first table points at entry 4
// of the second, which points at value 13, the element [2][1][1].
f_matrix3d matrix3d(int16_t rl, int16_t rh, int16_t cl, int16_t ch, int16_t dl, int16_t dh)
{
    const int nrow = rh - rl + 1;
    const int ncol = ch - cl + 1;
    const int ndep = dh - dl + 1;
    const std::size_t n1 = product({nrow});
    const std::size_t n2 = product({nrow, ncol});
    const std::size_t n3 = product({nrow, ncol, ndep});
    auto*** first = take<float**>(n1, "Memory allocation 1 failed in matrix3d");
    auto** second = take<float*>(n2, "Memory allocation 2 failed in matrix3d");
    auto* values = take<float>(n3, "Memory allocation 3 failed in matrix3d");
    link_table(first, second, n1, static_cast<std::size_t>(ncol));
    link_table(second, values, n2, static_cast<std::size_t>(ndep));
    return f_matrix3d({first, second, values}, {rl, cl, dl});
}

f_matrix4d matrix4d(int16_t al, int16_t ah, int16_t bl, int16_t bh, int16_t cl, int16_t ch, int16_t dl, int16_t dh)
{
    const int na = ah - al + 1;
    const int nb = bh - bl + 1;
    const int nc = ch - cl + 1;
    const int nd = dh - dl + 1;
    const std::size_t n1 = product({na});
    const std::size_t n2 = product({na, nb});
    const std::size_t n3 = product({na, nb, nc});
    const std::size_t n4 = product({na, nb, nc, nd});
    auto**** first = take<float***>(n1, "Memory allocation 1 failed in matrix4d");
    auto*** second = take<float**>(n2, "Memory allocation 2 failed in matrix4d");
    // A table can be linked only once the next level's block exists, so allocation and linking
    // alternate from here on.
    link_table(first, second, n1, static_cast<std::size_t>(nb));
    auto** third = take<float*>(n3, "Memory allocation 3 failed in matrix4d");
    link_table(second, third, n2, static_cast<std::size_t>(nc));
    auto* values = take<float>(n4, "Memory allocation 4 failed in matrix4d");
    link_table(third, values, n3, static_cast<std::size_t>(nd));
    return f_matrix4d({first, second, third, values}, {al, bl, cl, dl});
}

void free_matrix2d(f_matrix2d m, int16_t, int16_t) { release(m); }
void free_matrix3d(f_matrix3d m, int16_t, int16_t, int16_t) { release(m); }
void free_matrix4d(f_matrix4d m, int16_t, int16_t, int16_t, int16_t) { release(m); }

void rand_init_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, float range)
{
    rt::srand(1);
    // The int counter can pass a limit of 32767, which a 16-bit one could not.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m[i][j] = random_value(range);
}

void rand_init_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, float range)
{
    rt::srand(1);
    // The last index is the outermost loop, so draws do not follow storage order: the second one
    // goes to [1][2][1], not [1][1][2]. Reordering the loops would change which element gets which
    // value.
    for (int k = 1; k <= depth; ++k)
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                m[i][j][k] = random_value(range);
}

void rand_init_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd, float range)
{
    rt::srand(1);
    // Here the last index runs fastest, so the second draw goes to [1][1][1][2].
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j)
            for (int k = 1; k <= nc; ++k)
                for (int l = 1; l <= nd; ++l)
                    m[i][j][k][l] = random_value(range);
}

void init_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, float value)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m[i][j] = value;
}

void init_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, float value)
{
    // Every element gets the same value, so the loop order does not affect the result.
    for (int k = 1; k <= depth; ++k)
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                m[i][j][k] = value;
}

// Must not return: take relies on it to keep a null block from being used. The text screen comes
// back first so that the message can be read if graphics were on.
void utmc_error_msg(const char* message)
{
    con::restore_text_mode();
    con::goto_xy(1, 5);
    con::out_printf("UTMATRIX Run time error: \n");
    con::out_printf("%s\n", message);
    con::get_key();
    con::fatal_exit(1);
}

// Unlike utmc_error_msg, this returns to the caller after the key and leaves the screen mode
// alone.
void utmc_msg(const char* message)
{
    con::printf("\n\n");
    con::printf("\r%s\n", message);
    con::get_key();
    con::printf("\n\n");
}
