#pragma once

// A record file is the raw image of the record. Both report their failures
// in a message box and return.
void write_record(char* file_name, void* record, int size);
// Reads up to size bytes; a shorter file changes only the bytes it holds.
void read_record(char* file_name, void* record, int size);
