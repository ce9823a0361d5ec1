// Patterns of on and off cells: their geometry, buffers, and reading and writing pattern files.
#pragma once
#include <cstdint>
#include <memory>

// The geometry of the patterns in use; one instance, g_pattern_data, lives
// for the whole run.
struct pattern_display_rec {
    int16_t no_of_rows;
    int16_t no_of_cols;
    int16_t pattern_size;  // no_of_rows x no_of_cols
    int16_t no_of_patterns;
};

constexpr int16_t max_pattern_rows = 12;
constexpr int16_t max_pattern_cols = 10;
constexpr int16_t pattern_cells = 120;   // cells of one block
constexpr int16_t pattern_blocks = 8;    // blocks of one buffer
constexpr int pattern_block_bytes = 240; // one block in the file

// One pattern: +1 on, -1 off; the cell of row r, column c (from 1) is
// cells[no_of_cols * (r - 1) + c - 1]. Cells past pattern_size are spare.
struct pattern_rec {
    int16_t cells[pattern_cells];
};

extern pattern_display_rec g_pattern_data;

// A cell as the editor treats it: on (1), off (-1) or the 0 of a short
// block; anything else is off, as it is shown.
inline int16_t settled_cell(int16_t c) { return c == 1 || c == 0 ? c : -1; }

// A command's own pattern buffer: pattern_blocks zero-filled blocks.
using pattern_buffer = std::unique_ptr<pattern_rec[]>;
pattern_buffer new_pattern_buffer();

// Fills the buffer and the record from a pattern file: 1, or 0 after a
// message and a key (record and buffer unchanged) when the file cannot be
// opened or does not fit the buffer (shorter than 4 bytes, more than 12
// rows or 10 columns, fewer than 1 of either, more than 8 patterns). A used
// cell holding other than 1, -1 or 0 is read as -1 (off, as shown).
int16_t read_patterns(pattern_display_rec* rec, const char* name, pattern_rec* buffer);
// Writes the header and the record's patterns: 1, or 0 after a message and
// a key when the file cannot be created or written.
int16_t write_patterns(const pattern_display_rec* rec, const char* name, const pattern_rec* buffer);
// Asks for a pattern number on row 5, stores its 0-based position and shows
// the pattern: 1, or 0 on Esc.
int16_t get_pattern(const pattern_display_rec* rec, const pattern_rec* buffer, int16_t* index);
