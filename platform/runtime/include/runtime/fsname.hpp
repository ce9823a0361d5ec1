#pragma once
#include <string>

// File names are code page 437 bytes on the screen and in the records, and
// UTF-8 where they meet the file system; these two convert between them.
namespace rt {

// The file-system form of a name as shown and stored.
std::string fs_name(const char* name);
// The shown and stored form of a name as the file system gives it.
std::string screen_name(const char* fs);

}  // namespace rt
