// Pattern files worked out from their bytes, for the targets that read and write them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "glyphnet/patterns.hpp"

namespace fuzz {

// What read_patterns must make of a file read into a zero-filled buffer:
// whether it takes the file, the record and the blocks.
struct pattern_file_model {
    bool accepted = false;
    pattern_display_rec rec{};
    pattern_rec blocks[pattern_blocks]{};
};

// The file's layout: a 240-byte header whose first two words (16-bit,
// little-endian) are the rows and the columns, then a 240-byte block of
// 120 cells for each pattern, the last one possibly short. Taken with 1
// to 12 rows, 1 to 10 columns and at most 8 blocks; the used cells of a
// block are then settled as the editor treats them (settled_cell).
pattern_file_model model_pattern_file(const std::string& bytes);

pattern_display_rec geometry(int16_t rows, int16_t cols, int16_t patterns);
bool same_rec(const pattern_display_rec& a, const pattern_display_rec& b);
// The 16-bit little-endian word at the byte offset.
int16_t word_at(const std::string& bytes, std::size_t at);
// Cell i of pattern k (both from 0) of a file that holds the whole block.
int16_t file_cell(const std::string& bytes, int k, int i);
// The record's patterns of on and off cells for the seeds, each its own.
pattern_buffer sample_patterns(const pattern_display_rec& rec);

// Fails unless read_patterns, into a fresh buffer, takes the named file
// exactly when the model does and then gives the model's record and blocks.
void expect_read_as_modelled(const char* name, const pattern_file_model& model);

}  // namespace fuzz
