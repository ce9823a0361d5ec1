// Editing patterns: the cell editor, random noise, and the append, change and delete menu.
#pragma once
#include <cstdint>

#include "glyphnet/patterns.hpp"

// Asks for a percentage and inverts that share of the used cells, chosen
// at random; redraws the pattern.
void add_noise_to_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index);
// The cell editor; returns on q or Esc.
void edit_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index);
// Sets the used cells off and opens the cell editor.
void create_pattern(const pattern_display_rec* rec, pattern_rec* pattern, int16_t index);
// create_pattern on every block of the record's patterns in turn.
void create_new_patterns(const pattern_display_rec* rec, pattern_rec* buffer);
// The append / change / delete / quit menu over the buffer.
void edit_pattern_file(pattern_display_rec* rec, pattern_rec* buffer);
