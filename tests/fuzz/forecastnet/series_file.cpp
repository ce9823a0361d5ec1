// Quarterly series files: Create Training File with the fuzzed file as the
// one input and the one output series (read_file_data for each, the value
// checks, the bounds and both files written); both files must read back
// as the values and bounds the series gave, or neither be written when
// the series is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "forecastnet/ffin_training.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_forecast.hpp"
#include "fuzz_training.hpp"
#include "runtime/textfile.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"

namespace {

constexpr const char* file_name = "FUZZ.FDT";
constexpr const char* training_name = "FUZZ.TRN";
constexpr const char* test_name = "FUZZ.TST";

ff_setup_rec network_setup()
{
    ff_setup_rec s = fuzz::sized_setup(1, 4, 1);
    test_support::set_name(s.training_file_name, training_name);
    test_support::set_name(s.test_file_name, test_name);
    return s;
}

// The defaults (20 training points, inputs from 1962 quarter 1, outputs
// from quarter 2) with 4 look-ahead points.
ffin_training_rec series_setup(const ff_setup_rec& setup)
{
    ffin_training_rec rec{};
    initialize_ffin_training_rec(setup, &rec);
    rec.no_of_test_points = 4;
    std::snprintf(rec.input_series[0].file_name, sizeof rec.input_series[0].file_name, "%s", file_name);
    std::snprintf(rec.output_series[0].file_name, sizeof rec.output_series[0].file_name, "%s", file_name);
    return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    const ff_setup_rec setup = network_setup();
    fuzz::create_and_check_series_files(setup, series_setup(setup));
    return 0;
}

// The programs write no series files: these are small ones in the form
// the README gives, CR LF and LF, one with values too wide for the files.
void fuzz_write_seeds()
{
    struct Seed {
        const char* name;
        int first_year;
        int lines;
        double scale;
    };
    const Seed seeds[] = {{"from_1962", 1962, 28, 1.0},
                          {"from_1960", 1960, 40, 1.0},
                          {"too_wide", 1962, 28, 100.0},
                          {"too_short", 1962, 10, 1.0}};
    for (const Seed& s : seeds) {
        rt::TextFile f;
        f.open(file_name, rt::TextFile::Mode::write);
        f.printf("Quarterly series from %d\n", s.first_year);
        for (int k = 0; k < s.lines; ++k)
            f.printf("%d %d %.2f\n", s.first_year + k / 4, k % 4 + 1,
                     s.scale * (100.0 + 3.5 * k - (k % 3) * 7.25));
        f.commit();
        fuzz::save_seed(file_name, s.name);
    }
    std::string lf;
    for (char c : fuzz::read_file(file_name))
        if (c != '\r')
            lf += c;
    fuzz::save_seed_bytes(lf, "too_short_lf");
}
