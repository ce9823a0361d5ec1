// Pattern files: read_patterns on the fuzzed file and the drawing of each
// pattern read, then Create Training File from it and the training file it
// made read back and normalised, as Train Network does.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ffnet/trnprocs.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "glyphnet/ffpctr.hpp"
#include "glyphnet/pattern_display.hpp"
#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"

namespace {

constexpr const char* file_name = "FUZZ.DAT";
constexpr const char* training_name = "FUZZ.TRN";

// glyphnet's network with an output for every pattern a file can hold.
ff_setup_rec network_setup()
{
    ff_setup_rec s = fuzz::sized_setup(100, 16, pattern_blocks);
    fuzz::set_name(s.data_file_name, file_name);
    fuzz::set_name(s.training_file_name, training_name);
    return s;
}

pattern_display_rec geometry(int16_t rows, int16_t cols, int16_t patterns)
{
    return {rows, cols, static_cast<int16_t>(rows * cols), patterns};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    const ff_setup_rec setup = network_setup();
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer buffer = new_pattern_buffer();
    if (!read_patterns(&rec, file_name, buffer.get()))
        return 0;
    for (int16_t k = 0; k < rec.no_of_patterns; ++k)
        display_pattern(&rec, &buffer[k], k);
    create_training_file(setup, &rec);
    fuzz::read_back_training(training_name, setup.no_of_inputs, setup.no_of_outputs, setup);
    return 0;
}

// Pattern files as the editor saves them: the default grid, the largest
// grid full, a single cell, and a header without patterns.
void fuzz_write_seeds()
{
    struct Seed {
        const char* name;
        pattern_display_rec rec;
    };
    const Seed seeds[] = {
        {"default", geometry(10, 10, 5)},
        {"largest", geometry(max_pattern_rows, max_pattern_cols, pattern_blocks)},
        {"one_cell", geometry(1, 1, 1)},
        {"no_patterns", geometry(3, 4, 0)},
    };
    for (const Seed& s : seeds) {
        pattern_buffer buffer = new_pattern_buffer();
        for (int16_t k = 0; k < s.rec.no_of_patterns; ++k)
            for (int i = 0; i < pattern_cells; ++i)
                buffer[k].cells[i] = (i * 7 + k) % 3 == 0 ? 1 : -1;
        write_patterns(&s.rec, file_name, buffer.get());
        fuzz::save_seed(file_name, s.name);
    }
}
