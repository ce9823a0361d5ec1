// Where a save writes: the directory and name that a file-system name leads to.
#pragma once
#include <sys/stat.h>

#include <string>

#include "runtime/fd.hpp"

namespace rt {

// The directory (held open, so a directory renamed meanwhile still
// receives the save) and the name in it that a save replaces.
struct SavePlace {
    Fd dir;
    std::string dir_name;  // the directory's name as the links led to it
    std::string base;
    bool exists = false;
    struct stat st {};  // what lies there, when something does
};

// Follows the symbolic links at path (a file-system name) to the name that
// is finally replaced, as the kernel's protected_symlinks rule follows
// them: in a sticky directory that anyone may write, only a link that
// belongs to this user or to the directory's owner (EACCES otherwise).
// False with errno set when no place can be found.
bool locate_save(const std::string& path, SavePlace* place);

// The directory part of a file-system name: "." when it has none.
std::string directory_of(const std::string& path);
// The last part of a file-system name: "" when it ends in a slash.
std::string base_of(const std::string& path);

}  // namespace rt
