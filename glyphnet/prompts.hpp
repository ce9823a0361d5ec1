// Line input and message prompts shared by the pattern commands.
#pragma once

// Console helpers shared by the pattern commands.
namespace glyph_prompt {

// Reads a typed line of at most 9 characters at the cursor (Esc first
// gives "\x1b") into buf.
void read_line(char (&buf)[10]);
// Shows message from column 1 of the row two below the cursor, each line
// of it ("\n" between them) on a row of its own, and the prompt on the row
// below the last; the rows move up as far as they must to end by row 25
// (a one-line message stands at most on row 24). Then waits for a key.
void report(const char* message, const char* prompt);

}  // namespace glyph_prompt
