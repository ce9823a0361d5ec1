// Pattern grid sizes held within the buffer, so a foreign record cannot index outside it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "glyphnet/patterns.hpp"

// The grid as far as it fits a block, so no record can lead a loop or an
// index outside the 120 cells.
namespace glyph_grid {

inline int16_t rows(const pattern_display_rec* rec)
{
    return std::clamp<int16_t>(rec->no_of_rows, 0, max_pattern_rows);
}
inline int16_t cols(const pattern_display_rec* rec)
{
    return std::clamp<int16_t>(rec->no_of_cols, 0, max_pattern_cols);
}
// Cells in use.
inline int16_t used(const pattern_display_rec* rec)
{
    return std::clamp<int16_t>(rec->pattern_size, 0, pattern_cells);
}
// Patterns held, as far as the buffer goes.
inline int16_t count(const pattern_display_rec* rec)
{
    return std::clamp<int16_t>(rec->no_of_patterns, 0, pattern_blocks);
}
inline int16_t invert(int16_t v) { return v == -1 ? 1 : -1; }

}  // namespace glyph_grid
