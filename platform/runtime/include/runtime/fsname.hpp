// File names between their shown code page 437 form and their UTF-8 form on disk.
#pragma once
#include <string>

// File names are code page 437 bytes on the screen and in the records, and
// UTF-8 where they meet the file system; these two convert between them,
// one path component at a time. A pure ASCII name stays as it is.
namespace rt {

// The file-system form of a name as shown and stored. A component whose
// UTF-8 form does not exist but whose bytes as given do keeps its bytes, so
// files named in code page 437 still open.
std::string fs_name(const char* name);
// The shown and stored form of a name as the file system gives it. A
// component with no code page 437 form (not UTF-8, or a character the code
// page lacks) keeps its bytes; fs_name takes them back as they are.
std::string screen_name(const char* fs);

}  // namespace rt
