// Line input and message prompts shared by the pattern commands.
#pragma once

// Console helpers shared by the pattern commands.
namespace glyph_prompt {

// Reads a typed line of at most 9 characters at the cursor (Esc first
// gives "\x1b") into buf.
void read_line(char (&buf)[10]);
// Shows message on the row two below the cursor (at most row 24), the
// prompt on the row below, and waits for a key.
void report(const char* message, const char* prompt);

}  // namespace glyph_prompt
