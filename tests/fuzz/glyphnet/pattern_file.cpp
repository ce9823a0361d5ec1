// Pattern files: read_patterns on the fuzzed file, which must take it as
// its bytes say, and the drawing of each pattern read; then Create Training
// File from it for glyphnet's own network and for the largest. The
// training file must hold one item per pattern, its cells as inputs and
// the one-of-n target of its place, or not be written at all when the
// file is refused or does not fit the network.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_patterns.hpp"
#include "fuzz_training.hpp"
#include "glyphnet/ffpctr.hpp"
#include "glyphnet/pattern_display.hpp"
#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"

namespace {

constexpr const char* file_name = "FUZZ.DAT";
constexpr const char* training_name = "FUZZ.TRN";

// The formats of Create Training File: the cells' bounds, every other value.
constexpr const char* bound_format = "%2.0f\n";
constexpr const char* value_format = "%5.2f\n";

ff_setup_rec network_setup(int16_t n_in, int16_t n_out)
{
    ff_setup_rec s = fuzz::sized_setup(n_in, 16, n_out);
    test_support::set_name(s.data_file_name, file_name);
    test_support::set_name(s.training_file_name, training_name);
    return s;
}

// Every cell the inputs reach goes in as the editor treats it, spare cells
// too; pattern k (from 0) sets output k + 1.
fuzz::expected_training training_of(const fuzz::pattern_file_model& m, int16_t n_in, int16_t n_out)
{
    fuzz::expected_training e;
    e.n_in = n_in;
    e.n_out = n_out;
    e.in_min.assign(static_cast<std::size_t>(n_in), fuzz::as_printed(bound_format, -1.0));
    e.in_max.assign(static_cast<std::size_t>(n_in), fuzz::as_printed(bound_format, 1.0));
    e.out_min.assign(static_cast<std::size_t>(n_out), fuzz::as_printed(value_format, 0.0));
    e.out_max.assign(static_cast<std::size_t>(n_out), fuzz::as_printed(value_format, 1.0));
    for (int k = 0; k < m.rec.no_of_patterns; ++k) {
        std::vector<float> inputs;
        for (int i = 0; i < n_in; ++i)
            inputs.push_back(fuzz::as_printed(value_format, settled_cell(m.blocks[k].cells[i])));
        std::vector<float> targets;
        for (int j = 0; j < n_out; ++j)
            targets.push_back(fuzz::as_printed(value_format, j == k ? 1.0 : 0.0));
        e.add_item(inputs, targets);
    }
    return e;
}

// Written only from a file read whose patterns have an output each and
// no more cells than inputs.
void create_and_check(const fuzz::pattern_file_model& m, int16_t n_in, int16_t n_out)
{
    std::remove(training_name);
    const ff_setup_rec setup = network_setup(n_in, n_out);
    pattern_display_rec rec = fuzz::geometry(10, 10, 5);
    create_training_file(setup, &rec);
    const bool fits = m.accepted && m.rec.no_of_patterns <= n_out && m.rec.pattern_size <= n_in;
    fuzz::expect_file(training_name, fits);
    if (fits)
        fuzz::expect_training_file(training_name, training_of(m, n_in, n_out), setup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    const fuzz::pattern_file_model model =
        fuzz::model_pattern_file(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::expect_read_as_modelled(file_name, model);
    for (int16_t k = 0; k < model.rec.no_of_patterns; ++k)
        display_pattern(&model.rec, &model.blocks[k], k);
    // glyphnet's setup (10 x 10 cells, 5 patterns), then one with an input
    // for every cell and an output for every pattern a file can hold.
    create_and_check(model, 100, 5);
    create_and_check(model, pattern_cells, pattern_blocks);
    return 0;
}

// Pattern files as the editor saves them: the default grid, the largest
// grid full, a single cell, a header without patterns, and a file that
// glyphnet's own network refuses for its patterns and one for its cells.
void fuzz_write_seeds()
{
    struct Seed {
        const char* name;
        pattern_display_rec rec;
    };
    const Seed seeds[] = {
        {"default", fuzz::geometry(10, 10, 5)},
        {"largest", fuzz::geometry(max_pattern_rows, max_pattern_cols, pattern_blocks)},
        {"one_cell", fuzz::geometry(1, 1, 1)},
        {"no_patterns", fuzz::geometry(3, 4, 0)},
        {"six_patterns", fuzz::geometry(10, 10, 6)},
        {"eleven_rows", fuzz::geometry(11, 10, 3)},
    };
    for (const Seed& s : seeds) {
        write_patterns(&s.rec, file_name, fuzz::sample_patterns(s.rec).get());
        fuzz::save_seed(file_name, s.name);
    }
}
