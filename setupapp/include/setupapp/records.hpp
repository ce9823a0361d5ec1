// Record files: raw record images saved, and read back with names ended and values within limits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class TDataCollection;

// A record file is the raw image of the record. Both report their failures
// in a message box and return.
void write_record(char* file_name, void* record, int size);
// Reads up to size bytes; a shorter file changes only the bytes it holds.
void read_record(char* file_name, void* record, int size);

// Ends a name field read from a file: a NUL goes into its last byte only
// when none of its bytes holds one, so a record read and saved again keeps
// every byte.
void end_name_field(char* field, std::size_t size);

// A name field of a record that no file-name item of its list edits.
struct name_field {
    char* field;
    std::size_t size;
};

// An int16_t field (packed, maybe misaligned) that keeps this value when
// it is read with it, although the value lies outside its item's limits.
struct kept_value {
    void* field;
    int16_t value;
};

// Reads a record whose fields the list's items edit, as outside input:
// read_record, then its name fields are ended (end_name_field), those of
// the list's file-name items (string items with a wildcard) that lie
// within the record and the unlisted ones given, then the list's fields
// are brought within their limits (clamp_to_limits) but for a kept value
// read as such. A failed or short read goes through the same steps.
void read_record_within_limits(char* file_name, void* record, int size, TDataCollection* list,
                               std::initializer_list<name_field> unlisted_names = {},
                               std::initializer_list<kept_value> kept_values = {});
