// Record files: a record's raw bytes saved and read, name fields ended safely.
#pragma once
#include <cstddef>

// A record file is the raw image of the record. Both report their failures
// in a message box and return.
void write_record(char* file_name, void* record, int size);
// Reads up to size bytes; a shorter file changes only the bytes it holds.
void read_record(char* file_name, void* record, int size);

// Ends a name field read from a file: a NUL goes into its last byte only
// when none of its bytes holds one, so a record read and saved again keeps
// every byte.
void end_name_field(char* field, std::size_t size);
