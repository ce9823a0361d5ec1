// Matrix files: read_2d_matrix, read_3d_matrix or read_4d_matrix, after
// the number of counts on the fuzzed file's first line. The caller's
// counts are the file's where they are small, else 1, so the readers see
// both counts that agree and counts that do not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "util/matrix.hpp"

namespace {

constexpr const char* file_name = "FUZZ.MAT";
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

void read_matrix(const shape& s)
{
    const auto& n = s.n;
    if (s.dims == 2) {
        f_matrix2d m = matrix2d(1, n[0], 1, n[1]);
        read_2d_matrix(m, file_name, n[0], n[1]);
        free_matrix2d(m, 1, 1);
    } else if (s.dims == 3) {
        f_matrix3d m = matrix3d(1, n[0], 1, n[1], 1, n[2]);
        read_3d_matrix(m, file_name, n[0], n[1], n[2]);
        free_matrix3d(m, 1, 1, 1);
    } else {
        f_matrix4d m = matrix4d(1, n[0], 1, n[1], 1, n[2], 1, n[3]);
        read_4d_matrix(m, file_name, n[0], n[1], n[2], n[3]);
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
