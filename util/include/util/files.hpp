// Opening, finishing and copying text files, with the messages the programs show on failure.
#pragma once
#include <cstdint>

#include "runtime/textfile.hpp"

// Clears the screen, reports at row 9 that the kind ("input", "output") of
// file could not be opened, and returns the key the user presses.
int file_error_message(const char* name, const char* kind);
// The same for a file that could not be written whole ("Problem writing
// output file ...").
int file_write_error_message(const char* name);

// Opens an existing ordinary file for reading into stream and returns its
// size in bytes. 0 when nothing was opened: a blank name or a file that
// cannot be found or opened (after a message and a key), or an empty file
// (silently). No stream is left open after a 0.
int32_t open_input_text_file(rt::TextFile& stream, const char* name);

// Creates (or truncates) the file for writing into stream: 1, or 0 after a
// message (a blank name waits for no key).
// The file is saved whole: the old one stays until close_output_text_file
// succeeds, and a stream dropped without it leaves the old file as it was.
int open_output_text_file(rt::TextFile& stream, const char* name);
// Finishes the file opened by open_output_text_file: 1 when everything
// written reached it, or 0 after file_write_error_message and a key.
int close_output_text_file(rt::TextFile& stream, const char* name);

// Copies a file byte for byte: 0 copied; -1 the source cannot be opened or
// read; -2 the destination cannot be created or written.
int fcopy(const char* source, const char* destination);
