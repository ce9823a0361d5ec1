// glyphnet's test helpers: screen cells, pattern geometry, marked pattern buffers, pattern file bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "support/recording_console.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace glyph_test {

using test_support::row;
using test_support::ScratchDir;
using test_support::RecordingBackend;
using test_support::Session;
using test_support::set_name;
using test_support::text_lines;

inline con::Cell cell_at(int col, int row1) { return con::cell(col - 1, row1 - 1); }

inline pattern_display_rec geometry(int rows, int cols, int patterns)
{
    return {static_cast<int16_t>(rows), static_cast<int16_t>(cols), static_cast<int16_t>(rows * cols),
            static_cast<int16_t>(patterns)};
}

// A buffer whose pattern k has cell k on and the rest of its used cells
// off; the last spare cell carries k + 100 so tests can follow blocks.
inline pattern_buffer marked_buffer(const pattern_display_rec& rec)
{
    pattern_buffer b = new_pattern_buffer();
    for (int k = 0; k < pattern_blocks; ++k) {
        for (int i = 0; i < rec.pattern_size; ++i)
            b[k].cells[i] = -1;
        b[k].cells[k % rec.pattern_size] = 1;
        b[k].cells[pattern_cells - 1] = static_cast<int16_t>(k + 100);
    }
    return b;
}

// File bytes: the header (rows, cols, zeros) and the given blocks.
inline std::string pattern_file(int16_t rows, int16_t cols, const std::vector<pattern_rec>& blocks)
{
    std::string bytes(pattern_block_bytes * (blocks.size() + 1), '\0');
    auto put = [&](std::size_t at, int16_t v) {
        bytes[at] = static_cast<char>(static_cast<uint16_t>(v) & 0xff);
        bytes[at + 1] = static_cast<char>(static_cast<uint16_t>(v) >> 8);
    };
    put(0, rows);
    put(2, cols);
    for (std::size_t k = 0; k < blocks.size(); ++k)
        for (int i = 0; i < pattern_cells; ++i)
            put(pattern_block_bytes * (k + 1) + 2 * i, blocks[k].cells[i]);
    return bytes;
}

}  // namespace glyph_test
