/*
 * Checks a name without wildcards by a single stat; otherwise scans one directory and takes the
 * first matching regular file, in whatever order readdir yields.
 */
#include "runtime/filesearch.hpp"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>

#include "runtime/fsname.hpp"

namespace rt {
namespace {

bool regular_size(const std::string& path, int32_t* size)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A null size asks only about existence; a 3 GiB file reports 2147483647, as larger sizes are
    // capped.
    if (size)
        *size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
    return true;
}

}  // namespace

bool find_file(const char* name, int32_t* size)
{
    if (!name || !*name)
        return false;
    std::string path(name);
    std::size_t slash = path.rfind('/');
    // The slash stays with dir: "logs/a*.txt" splits into "logs/" and "a*.txt", so an entry name
    // can be appended directly.
    std::string dir = slash == std::string::npos ? "." : fs_name(path.substr(0, slash + 1).c_str());
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.find_first_of("*?") == std::string::npos)
        return regular_size(fs_name(name), size);

    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return false;
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        // The pattern is in the screen's form, the entries in the file system's.
        if (::fnmatch(base.c_str(), screen_name(e->d_name).c_str(), FNM_PERIOD) != 0)
            continue;
        std::string full = slash == std::string::npos ? std::string(e->d_name) : dir + e->d_name;
        // A matching directory or dangling link does not end the scan; a later entry may still
        // qualify.
        if (regular_size(full, size)) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace rt
