// Finding an ordinary file by name or wildcard, and its size.
#pragma once
#include <cstdint>

namespace rt {

// Looks for an ordinary file (no directory or device) by name; the last path
// component may hold the wildcards * and ?, matched against the directory's
// entries. On success stores the size in bytes of the first match.
bool find_file(const char* name, int32_t* size);

}  // namespace rt
