/*
 * Resolves a name to an open directory plus a last component that was not a symbolic link when
 * looked up. Links in the directory part are left to openat; the last component is examined by
 * hand, and a link found there supplies the directory and base for the next round. The directory
 * and names reach SavePlace only when a round ends at something other than a link, or at nothing.
 */
#include "saveplace.hpp"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace rt {
namespace {

// Ends a cycle such as a -> b -> a, which would never reach a final name; after 40 links the
// result is ELOOP.
constexpr int max_link_hops = 40;

Fd open_directory(int at, const std::string& path)
{
    return Fd(::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The kernel's protected_symlinks rule, applied whatever the system's
// setting: a link planted in a shared sticky directory by another user is
// not followed.
bool may_follow(int dir, const struct stat& link)
{
    struct stat d {};
    if (::fstat(dir, &d) != 0)
        return false;
    const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == d.st_uid;
}

}  // namespace

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool locate_save(const std::string& path, SavePlace* place)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string dir_name = directory_of(path);
    Fd dir = open_directory(AT_FDCWD, dir_name);
    std::string base = base_of(path);
    for (int hop = 0; hop < max_link_hops; ++hop) {
        // Checks the starting directory in the first round and the one a link led to in later
        // rounds.
        if (!dir)
            return false;
        if (base.empty() || base == "." || base == "..") {
            errno = EISDIR;
            return false;
        }
        struct stat st {};
        if (::fstatat(dir.get(), base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing name is a valid end, also behind a dangling link: the save then creates
            // the link's target.
            if (errno != ENOENT)
                return false;
            place->exists = false;
        } else if (S_ISLNK(st.st_mode)) {
            if (!may_follow(dir.get(), st)) {
                errno = EACCES;
                return false;
            }
            char link[PATH_MAX];
            const ssize_t n = ::readlinkat(dir.get(), base.c_str(), link, sizeof link - 1);
            if (n < 0)
                return false;
            link[n] = '\0';
            const std::string target(link);
            // A relative link is relative to the directory it is in.
            const bool absolute = target[0] == '/';
            // The old directory stays open until openat has resolved a relative target against it.
            // With dir_name "saves" and target "../x/f", dir_name becomes "saves/../x" and base
            // "f".
            dir = open_directory(absolute ? AT_FDCWD : dir.get(), directory_of(target));
            dir_name = absolute ? directory_of(target) : dir_name + "/" + directory_of(target);
            base = base_of(target);
            continue;
        } else {
            place->exists = true;
            place->st = st;
        }
        place->dir = std::move(dir);
        place->dir_name = std::move(dir_name);
        place->base = std::move(base);
        return true;
    }
    errno = ELOOP;
    return false;
}

}  // namespace rt
