// Matrix files: read_2d_matrix, read_3d_matrix or read_4d_matrix, after
// the number of counts on the fuzzed file's first line. The caller's
// counts are the file's where they are small, else 1, so the readers see
// both counts that agree and counts that do not. A matrix read is written
// with its writer and read back, which must give every value as "%f"
// printed it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "util/matrix.hpp"

namespace {

constexpr const char* file_name = "FUZZ.MAT";
constexpr const char* written_name = "WRITTEN.MAT";
constexpr int largest_count = 8;

struct shape {
    int dims;
    std::array<int16_t, 4> n;
};

shape shape_of(const std::string& bytes)
{
    std::array<int, 4> found{};
    const std::string first = bytes.substr(0, bytes.find('\n'));
    const int scanned = std::sscanf(first.c_str(), "%d %d %d %d", &found[0], &found[1], &found[2], &found[3]);
    shape s{scanned == 3 ? 3 : scanned == 4 ? 4 : 2, {1, 1, 1, 1}};
    for (int k = 0; k < s.dims; ++k)
        if (found[k] >= 1 && found[k] <= largest_count)
            s.n[k] = static_cast<int16_t>(found[k]);
    return s;
}

int values_of(const shape& s)
{
    int count = 1;
    for (int k = 0; k < s.dims; ++k)
        count *= s.n[k];
    return count;
}

// A matrix read, written and read back: the value blocks, row-major in
// both, must agree as the writers' "%f" prints them.
void expect_read_back(bool written_and_read, const float* values, const float* back, int count)
{
    if (!written_and_read)
        fuzz::fail("%s, written from a matrix read, does not read back", written_name);
    for (int i = 0; i < count; ++i)
        if (!fuzz::same_value(fuzz::as_printed("%f", static_cast<double>(values[i])), back[i]))
            fuzz::fail("%s: value %d reads back as %.9g where %.9g was written", written_name, i + 1,
                       static_cast<double>(back[i]), static_cast<double>(values[i]));
}

void read_matrix(const shape& s)
{
    const auto& n = s.n;
    const int count = values_of(s);
    if (s.dims == 2) {
        f_matrix2d m = matrix2d(1, n[0], 1, n[1]);
        if (read_2d_matrix(m, file_name, n[0], n[1])) {
            f_matrix2d back = matrix2d(1, n[0], 1, n[1]);
            expect_read_back(write_2d_matrix(m, n[0], n[1], written_name) &&
                                 read_2d_matrix(back, written_name, n[0], n[1]),
                             m.values(), back.values(), count);
            free_matrix2d(back, 1, 1);
        }
        free_matrix2d(m, 1, 1);
    } else if (s.dims == 3) {
        f_matrix3d m = matrix3d(1, n[0], 1, n[1], 1, n[2]);
        if (read_3d_matrix(m, file_name, n[0], n[1], n[2])) {
            f_matrix3d back = matrix3d(1, n[0], 1, n[1], 1, n[2]);
            expect_read_back(write_3d_matrix(m, n[0], n[1], n[2], written_name) &&
                                 read_3d_matrix(back, written_name, n[0], n[1], n[2]),
                             m.values(), back.values(), count);
            free_matrix3d(back, 1, 1, 1);
        }
        free_matrix3d(m, 1, 1, 1);
    } else {
        f_matrix4d m = matrix4d(1, n[0], 1, n[1], 1, n[2], 1, n[3]);
        if (read_4d_matrix(m, file_name, n[0], n[1], n[2], n[3])) {
            f_matrix4d back = matrix4d(1, n[0], 1, n[1], 1, n[2], 1, n[3]);
            expect_read_back(write_4d_matrix(m, n[0], n[1], n[2], n[3], written_name) &&
                                 read_4d_matrix(back, written_name, n[0], n[1], n[2], n[3]),
                             m.values(), back.values(), count);
            free_matrix4d(back, 1, 1, 1, 1);
        }
        free_matrix4d(m, 1, 1, 1, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    read_matrix(shape_of(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}

// One file of each kind, from the random fills.
void fuzz_write_seeds()
{
    f_matrix2d m2 = matrix2d(1, 2, 1, 3);
    rand_init_2d_matrix(m2, 2, 3, 5.0f);
    write_2d_matrix(m2, 2, 3, "M2.TXT");
    free_matrix2d(m2, 1, 1);
    fuzz::save_seed("M2.TXT", "matrix2d");
    f_matrix3d m3 = matrix3d(1, 2, 1, 2, 1, 3);
    rand_init_3d_matrix(m3, 2, 2, 3, 1.0f);
    write_3d_matrix(m3, 2, 2, 3, "M3.TXT");
    free_matrix3d(m3, 1, 1, 1);
    fuzz::save_seed("M3.TXT", "matrix3d");
    f_matrix4d m4 = matrix4d(1, 2, 1, 1, 1, 2, 1, 2);
    rand_init_4d_matrix(m4, 2, 1, 2, 2, 100.0f);
    write_4d_matrix(m4, 2, 1, 2, 2, "M4.TXT");
    free_matrix4d(m4, 1, 1, 1, 1);
    fuzz::save_seed("M4.TXT", "matrix4d");
}
