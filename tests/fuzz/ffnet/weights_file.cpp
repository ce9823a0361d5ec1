// Weights files: read_weights on the fuzzed file; what it accepts is
// written with write_weights and read back, which must give the weights
// as written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ffnet/ffwts.hpp"
#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "util/prcs.hpp"

namespace {

constexpr const char* file_name = "FUZZ.WTS";
constexpr const char* written_name = "WRITTEN.WTS";

ff_setup_rec network_setup(const char* weights_name)
{
    ff_setup_rec s = fuzz::sized_setup(3, 4, 2);
    test_support::set_name(s.in_weights_file_name, weights_name);
    return s;
}

// A weight is written as "%21.14lE": it must read back as that text
// reads, exactly. (Near the largest double the text can round past it and
// read back as infinity: the format allows no more.)
bool same_weight(double written, double read)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.14E", written);
    const double expected = std::strtod(text, nullptr);
    if (std::isnan(expected) || std::isnan(read))
        return std::isnan(expected) && std::isnan(read);
    return read == expected;
}

bool same_weights(const weights_rec& a, const weights_rec& b, const ff_setup_rec& s)
{
    for (int i = 1; i <= s.no_of_inputs + 1; ++i)
        for (int j = 1; j <= s.no_of_hidden; ++j)
            if (!same_weight(a.in_weights[i][j], b.in_weights[i][j]))
                return false;
    for (int j = 1; j <= s.no_of_hidden; ++j)
        for (int k = 1; k <= s.no_of_outputs; ++k)
            if (!same_weight(a.out_weights[j][k], b.out_weights[j][k]))
                return false;
    return true;
}

void round_trip(const weights_rec& w, const ff_setup_rec& setup)
{
    if (!write_weights(w, written_name, setup))
        fuzz::fail("%s could not be written", written_name);
    const ff_setup_rec again = network_setup(written_name);
    weights_rec back{};
    if (!read_weights(&back, again))
        fuzz::fail("%s, written from weights read, was refused", written_name);
    if (!same_weights(w, back, setup))
        fuzz::fail("%s: the weights read back differ from those written", written_name);
    free_weights(&back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    const ff_setup_rec setup = network_setup(file_name);
    weights_rec w{};
    if (read_weights(&w, setup))
        round_trip(w, setup);
    free_weights(&w);
    return 0;
}

// Random and zero weights, and random weights of another network shape
// (refused by the counts check).
void fuzz_write_seeds()
{
    const ff_setup_rec setup = network_setup(file_name);
    weights_rec w = initialize_weights(setup, 1);
    write_weights(w, "R.WTS", setup);
    fuzz::save_seed("R.WTS", "random");
    free_weights(&w);
    w = initialize_weights(setup, 0);
    write_weights(w, "Z.WTS", setup);
    fuzz::save_seed("Z.WTS", "zero");
    free_weights(&w);
    ff_setup_rec other = setup;
    other.no_of_hidden = 2;
    other.sigmoid_output = 0;
    w = initialize_weights(other, 1);
    write_weights(w, "O.WTS", other);
    fuzz::save_seed("O.WTS", "other_shape");
    free_weights(&w);
}
