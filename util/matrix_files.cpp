#include <array>
#include <cstdio>

#include "console/console.hpp"
#include "runtime/textfile.hpp"
#include "util/matrix.hpp"

namespace {

constexpr int line_size = 256;  // lines of at most 255 characters

// Opens the file and checks the counts on its first line; on failure shows
// the message for a matrix of the given kind ("2d", "3d", "4d").
template <std::size_t N>
bool open_matrix_file(rt::TextFile& f, const char* name, const std::array<int, N>& counts, const char* kind)
{
    char message[80];
    if (!f.open(name, rt::TextFile::Mode::read)) {
        std::snprintf(message, sizeof message, "Problem opening %s matrix file.", kind);
        utmc_msg(message);
        return false;
    }
    char line[line_size];
    // The scan asks for four numbers whatever N is, and the first N are compared. For N = 2, a
    // line of 3 and 4 gives scanned = 2 and found = {3, 4, 0, 0}.
    std::array<int, 4> found{};
    const int scanned = f.gets(line, line_size)
        ? std::sscanf(line, "%d  %d  %d  %d", &found[0], &found[1], &found[2], &found[3])
        : 0;
    // An empty file gives 0 and a blank line gives EOF, which is negative. The cast keeps the
    // comparison signed: against an unsigned N, -1 would turn into a huge number and pass.
    if (scanned < static_cast<int>(N)) {
        f.close();
        std::snprintf(message, sizeof message, "Problem reading dimensions of %s matrix.", kind);
        utmc_msg(message);
        return false;
    }
    for (std::size_t k = 0; k < N; ++k)
        if (found[k] != counts[k]) {
            f.close();
            std::snprintf(message, sizeof message, "%s matrix file rows and cols do not equal setup values.", kind);
            utmc_msg(message);
            return false;
        }
    return true;
}

}  // namespace

int write_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols, const char* name)
{
    rt::TextFile f;
    if (!f.open(name, rt::TextFile::Mode::write))
        return 0;
    f.printf("%d  %d\n", rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            f.printf("%f\n", m[i][j]);
    return f.commit() ? 1 : 0;
}

int write_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth, const char* name)
{
    rt::TextFile f;
    if (!f.open(name, rt::TextFile::Mode::write))
        return 0;
    f.printf("%d  %d  %d\n", rows, cols, depth);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            for (int k = 1; k <= depth; ++k)
                f.printf("%f  ", m[i][j][k]);
            f.printf("\n");
        }
    return f.commit() ? 1 : 0;
}

int write_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd, const char* name)
{
    rt::TextFile f;
    if (!f.open(name, rt::TextFile::Mode::write))
        return 0;
    f.printf("%d  %d  %d  %d\n", na, nb, nc, nd);
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j)
            for (int k = 1; k <= nc; ++k) {
                for (int l = 1; l <= nd; ++l)
                    f.printf("%f  ", m[i][j][k][l]);
                f.printf("\n");
            }
    return f.commit() ? 1 : 0;
}

// Entries are stored as they are read, so after a failure m holds new values before the reported
// i,j and its old ones from there on. The 3d and 4d readers behave the same way.
int read_2d_matrix(f_matrix2d m, const char* name, int16_t rows, int16_t cols)
{
    rt::TextFile f;
    if (!open_matrix_file<2>(f, name, {rows, cols}, "2d"))
        return 0;
    char line[line_size];
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            float v = 0.0f;
            // Every entry takes a whole line, so text after the number is ignored, while a blank
            // line counts as a failure.
            if (!f.gets(line, line_size) || std::sscanf(line, "%f", &v) != 1) {
                f.close();
                con::out_printf("i = %d, j = %d\n", i, j);
                utmc_msg("Problem reading 2d matrix at i,j");
                return 0;
            }
            m[i][j] = v;
        }
    return 1;
}

int read_3d_matrix(f_matrix3d m, const char* name, int16_t rows, int16_t cols, int16_t depth)
{
    rt::TextFile f;
    if (!open_matrix_file<3>(f, name, {rows, cols, depth}, "3d"))
        return 0;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            for (int k = 1; k <= depth; ++k) {
                float v = 0.0f;
                if (f.scanf("%f", &v) != 1) {
                    f.close();
                    con::out_printf("i = %d, j = %d, k = %d\n", i, j, k);
                    utmc_msg("Problem reading 3d matrix entry at i,j,k");
                    return 0;
                }
                m[i][j][k] = v;
            }
            // The scan stops right after the last number. Dropping the rest of the line starts the
            // next i,j pair on a fresh line, past the trailing blanks the writer leaves.
            f.skip_line();
        }
    return 1;
}

int read_4d_matrix(f_matrix4d m, const char* name, int16_t na, int16_t nb, int16_t nc, int16_t nd)
{
    rt::TextFile f;
    if (!open_matrix_file<4>(f, name, {na, nb, nc, nd}, "4d"))
        return 0;
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j)
            for (int k = 1; k <= nc; ++k) {
                for (int l = 1; l <= nd; ++l) {
                    float v = 0.0f;
                    if (f.scanf("%f", &v) != 1) {
                        f.close();
                        con::out_printf("i = %d, j = %d, k = %d, l= %d\n", i, j, k, l);
                        utmc_msg("Problem reading 4d matrix entry at i,j,k,l");
                        return 0;
                    }
                    m[i][j][k][l] = v;
                }
                // Rows end with the third index here, so the skip belongs inside the k loop,
                // matching the newline in write_4d_matrix.
                f.skip_line();
            }
    return 1;
}

void print_2d_matrix(f_matrix2d m, int16_t rows, int16_t cols)
{
    con::print("%d  %d\n", rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            con::print("%f\n", m[i][j]);
}

// Made for the screen: the Size heading, the i,j labels and the four decimals differ from what
// write_3d_matrix produces, so read_3d_matrix would not accept this text.
void print_3d_matrix(f_matrix3d m, int16_t rows, int16_t cols, int16_t depth)
{
    con::print("Size: %d X  %d X  %d\n", rows, cols, depth);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            con::print("%2d, %2d  ", i, j);
            for (int k = 1; k <= depth; ++k)
                con::print("%7.4f  ", m[i][j][k]);
            con::print("\n");
        }
}

void print_4d_matrix(f_matrix4d m, int16_t na, int16_t nb, int16_t nc, int16_t nd)
{
    con::print("Size: %d X %d X %d X %d\n", na, nb, nc, nd);
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= nb; ++j)
            for (int k = 1; k <= nc; ++k) {
                con::print("%2d, %2d, %2d  ", i, j, k);
                for (int l = 1; l <= nd; ++l)
                    con::print("%7.4f  ", m[i][j][k][l]);
                con::print("\n");
            }
}
