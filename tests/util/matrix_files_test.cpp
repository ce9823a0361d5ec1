/*
 * Checks the text form of matrices with two, three and four indices: written and read back, read
 * from damaged files, and listed to the printer file. Files live in a scratch directory that is
 * the current one, so the bare names given to the matrix functions and to the printer land there.
 * The reading tests open a headless session, because a failed read shows its message on the screen
 * and waits for a key. Elements are often reached through values(), whose slot 0 is unused:
 * element 1 is the first in row-major order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "console/headless.hpp"
#include "util/matrix.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace {

using test_support::row;
using test_support::ScratchDir;

// Counts newline characters, so text after the last newline would not count as a line.
long count_lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(MatrixFiles, TwoIndicesRoundTripToSixDecimals)
{
    ScratchDir dir;
    const float values[] = {1.25f, -0.5f, 3.1415927f, 1e-7f, -1234.5678f, 0.0f};
    f_matrix2d m = matrix2d(1, 2, 1, 3);
    f_matrix2d back = matrix2d(1, 2, 1, 3);
    // Fills row by row: k = 4 goes to m[2][2].
    for (int k = 0; k < 6; ++k)
        m[1 + k / 3][1 + k % 3] = values[k];
    ASSERT_EQ(write_2d_matrix(m, 2, 3, "m.txt"), 1);
    const std::string text = dir.read("m.txt");
    // One line for the counts and one for each of the six values.
    EXPECT_EQ(count_lines(text), 7);
    // Six characters of counts, ten of the first value and the first two of the next make 18.
    EXPECT_EQ(text.substr(0, 18), "2  3\r\n1.250000\r\n-0");

    con::HeadlessSession s;
    ASSERT_EQ(read_2d_matrix(back, "m.txt", 2, 3), 1);
    // The tolerance is half a unit of the sixth decimal plus a share for float precision. The
    // value 1e-7 is written as 0.000000 and comes back as 0, within 5e-7; for -1234.5678 the
    // second part allows about 1.2e-4.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(back[i][j], m[i][j], 5e-7 + 1e-7 * std::abs(m[i][j]));
    EXPECT_EQ(row(1), "");
    free_matrix2d(m, 1, 1);
    free_matrix2d(back, 1, 1);
}

TEST(MatrixFiles, ThreeAndFourIndicesWriteOneLinePerInnermostRun)
{
    ScratchDir dir;
    f_matrix3d a = matrix3d(1, 2, 1, 2, 1, 3);
    f_matrix3d a_back = matrix3d(1, 2, 1, 2, 1, 3);
    // Steps of a half, from -2.5 to 3, survive six decimals exactly, so the values read back are
    // compared with EXPECT_EQ. The eighths used for the other matrix do too.
    for (int k = 1; k <= 12; ++k)
        a.values()[k] = 0.5f * static_cast<float>(k) - 3.0f;
    ASSERT_EQ(write_3d_matrix(a, 2, 2, 3, "a.txt"), 1);
    const std::string text = dir.read("a.txt");
    // The counts, then 2 x 2 runs of three values, one run to a line.
    EXPECT_EQ(count_lines(text), 5);
    // The first line ends at offset 8, so a search from 10 finds the end of the second, and the
    // text compared is the first two lines.
    EXPECT_EQ(text.substr(0, text.find('\n', 10) + 1), "2  2  3\r\n-2.500000  -2.000000  -1.500000  \r\n");

    f_matrix4d b = matrix4d(1, 2, 1, 1, 1, 2, 1, 2);
    f_matrix4d b_back = matrix4d(1, 2, 1, 1, 1, 2, 1, 2);
    for (int k = 1; k <= 8; ++k)
        b.values()[k] = static_cast<float>(k) / 8.0f;
    ASSERT_EQ(write_4d_matrix(b, 2, 1, 2, 2, "b.txt"), 1);
    EXPECT_EQ(count_lines(dir.read("b.txt")), 5);
    EXPECT_EQ(dir.read("b.txt").substr(0, 12), "2  1  2  2\r\n");

    con::HeadlessSession s;
    ASSERT_EQ(read_3d_matrix(a_back, "a.txt", 2, 2, 3), 1);
    ASSERT_EQ(read_4d_matrix(b_back, "b.txt", 2, 1, 2, 2), 1);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(a_back.values()[k], a.values()[k]);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(b_back.values()[k], b.values()[k]);

    // A file that cannot be created is reported by the result alone: no key is scripted, and row 1
    // stays blank.
    EXPECT_EQ(write_3d_matrix(a, 2, 2, 3, "no/such/dir/a.txt"), 0);
    EXPECT_EQ(row(1), "");
    free_matrix3d(a, 1, 1, 1);
    free_matrix3d(a_back, 1, 1, 1);
    free_matrix4d(b, 1, 1, 1, 1);
    free_matrix4d(b_back, 1, 1, 1, 1);
}

TEST(MatrixFiles, BadFilesAreReportedAndKeepUnreadValues)
{
    struct Case {
        const char* what;
        int dims;              // 2: 2 x 3, 3: 2 x 2 x 3, 4: 1 x 1 x 2 x 2
        const char* content;   // nullptr: no such file
        const char* position;  // the line before the message, "" when none
        const char* message;
        int read_before;       // values stored before the failure
    };
    // Kept in a variable of its own because the table below holds only a pointer into it. The
    // number 1.5 at the start of the line is stored; the run of letters after it then fails as the
    // second value.
    const std::string long_line = "2  3\r\n1.5" + std::string(1000, 'x') + "\r\n";
    // The position is that of the first value not read. In "ends early" 1, 2 and 3 fill row 1 and
    // 4 goes to [2][1], so reading stops at i = 2, j = 2 with four values stored.
    const Case cases[] = {
        {"missing", 2, nullptr, "", "Problem opening 2d matrix file.", 0},
        {"empty", 2, "", "", "Problem reading dimensions of 2d matrix.", 0},
        {"one count", 2, "2\r\n1\r\n", "", "Problem reading dimensions of 2d matrix.", 0},
        {"counts swapped", 2, "3  2\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", "",
         "2d matrix file rows and cols do not equal setup values.", 0},
        {"ends early", 2, "2  3\r\n1\r\n2\r\n3\r\n4\r\n", "i = 2, j = 2", "Problem reading 2d matrix at i,j", 4},
        {"not a number", 2, "2  3\n1\nabc\n", "i = 1, j = 2", "Problem reading 2d matrix at i,j", 1},
        {"overlong line", 2, long_line.c_str(), "i = 1, j = 2", "Problem reading 2d matrix at i,j", 1},
        {"3d counts differ", 3, "2  2  2\r\n", "", "3d matrix file rows and cols do not equal setup values.", 0},
        {"3d ends early", 3, "2  2  3\r\n1 2 3\r\n4 5\r\n", "i = 1, j = 2, k = 3",
         "Problem reading 3d matrix entry at i,j,k", 5},
        {"4d missing", 4, nullptr, "", "Problem opening 4d matrix file.", 0},
        {"4d three counts", 4, "1  1  2\r\n", "", "Problem reading dimensions of 4d matrix.", 0},
        {"4d not a number", 4, "1  1  2  2\r\n1 2\r\n3 x\r\n", "i = 1, j = 1, k = 2, l= 2",
         "Problem reading 4d matrix entry at i,j,k,l", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.content)
            dir.write("m.txt", c.content);
        con::HeadlessSession s;
        // Each failure waits for one key; pending() must be 0 at the end.
        s->keys("x");
        f_matrix2d m2 = matrix2d(1, 2, 1, 3);
        f_matrix3d m3 = matrix3d(1, 2, 1, 2, 1, 3);
        f_matrix4d m4 = matrix4d(1, 1, 1, 1, 1, 2, 1, 2);
        const int size = c.dims == 2 ? 6 : c.dims == 3 ? 12 : 4;
        // Points at slot 0 of the matrix under test. The other two are made and freed as well but
        // take no part in the case.
        float* values = c.dims == 2 ? m2.values() : c.dims == 3 ? m3.values() : m4.values();
        // None of the files holds a 9, so a slot that still has it was not written. The fill
        // covers size + 1 slots, the unused slot 0 included.
        std::fill(values, values + size + 1, 9.0f);
        const int result = c.dims == 2 ? read_2d_matrix(m2, "m.txt", 2, 3)
            : c.dims == 3 ? read_3d_matrix(m3, "m.txt", 2, 2, 3)
                          : read_4d_matrix(m4, "m.txt", 1, 1, 2, 2);
        EXPECT_EQ(result, 0);
        // A position on row 1 pushes the message down from row 3 to row 4.
        const bool has_position = *c.position != '\0';
        EXPECT_EQ(row(1), c.position);
        EXPECT_EQ(row(has_position ? 4 : 3), c.message);
        EXPECT_EQ(s->pending(), 0u);
        // Values are stored in row-major order as they are read, so exactly the first read_before
        // slots may have changed: a failed read neither restores the old values nor clears the
        // rest.
        for (int k = 1; k <= size; ++k)
            EXPECT_EQ(values[k] != 9.0f, k <= c.read_before) << "value " << k;
        free_matrix2d(m2, 1, 1);
        free_matrix3d(m3, 1, 1, 1);
        free_matrix4d(m4, 1, 1, 1, 1);
    }
}

TEST(MatrixFiles, ListingsGoToThePrinter)
{
    ScratchDir dir;
    f_matrix2d m = matrix2d(1, 1, 1, 2);
    m[1][1] = 0.5f;
    m[1][2] = -1.25f;
    f_matrix3d a = matrix3d(1, 1, 1, 2, 1, 2);
    const float av[] = {0.5f, -1.25f, 2.0f, 0.125f};
    std::copy(av, av + 4, a.values() + 1);
    f_matrix4d b = matrix4d(1, 1, 1, 1, 1, 1, 1, 2);
    b[1][1][1][1] = 1.0f;
    b[1][1][1][2] = -0.5f;
    // The three listings follow one another in the same file, so their order here is the order of
    // the text expected below.
    print_2d_matrix(m, 1, 2);
    print_3d_matrix(a, 1, 2, 2);
    print_4d_matrix(b, 1, 1, 1, 2);
    // Two indices give the counts and then one value to a line with six decimals. Three and four
    // give a size line, then one line for each innermost run, led by its outer indices, with four
    // decimals: the run 1, 2 holds 2.0000 and 0.1250.
    EXPECT_EQ(dir.read("PRINTER.TXT"),
              "1  2\r\n0.500000\r\n-1.250000\r\n"
              "Size: 1 X  2 X  2\r\n 1,  1   0.5000  -1.2500  \r\n 1,  2   2.0000   0.1250  \r\n"
              "Size: 1 X 1 X 1 X 2\r\n 1,  1,  1   1.0000  -0.5000  \r\n");
    free_matrix2d(m, 1, 1);
    free_matrix3d(a, 1, 1, 1);
    free_matrix4d(b, 1, 1, 1, 1);
}

}  // namespace
