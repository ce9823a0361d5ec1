#include "fileattrs.hpp"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace rt {
namespace {

// The names of the file's extended attributes (those this user may see);
// false when they cannot be listed. One call for the usual short list.
bool names_of(int fd, std::vector<std::string>* names)
{
    names->clear();
    char small[1024];
    std::string list;
    ssize_t n = ::flistxattr(fd, small, sizeof small);
    if (n >= 0)
        list.assign(small, static_cast<std::size_t>(n));
    while (n < 0) {
        if (errno == ENOTSUP)
            return true;  // a file system without them
        if (errno != ERANGE)
            return false;
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return false;
        list.resize(static_cast<std::size_t>(size));
        n = ::flistxattr(fd, list.data(), list.size());  // ERANGE again: it grew meanwhile
        if (n >= 0)
            list.resize(static_cast<std::size_t>(n));
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > at)
            names->emplace_back(list, at, stop - at);
        at = stop + 1;
    }
    return true;
}

// The value of one attribute; false (errno ENODATA when it is not there).
bool value_of(int fd, const std::string& name, std::string* value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value->resize(static_cast<std::size_t>(size));
        const ssize_t n = size ? ::fgetxattr(fd, name.c_str(), value->data(), value->size()) : 0;
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return false;
        value->resize(static_cast<std::size_t>(n));
        return true;
    }
}

bool has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Makes the attributes of the file at to those of the file at from: an
// attribute the new file got on its own (a directory's default ACL) goes,
// one that differs is set. Alike values are left, so a label the file
// system gave both needs no right to set it.
bool copy_attributes(int from, int to)
{
    std::vector<std::string> old_names;
    std::vector<std::string> new_names;
    if (!names_of(from, &old_names) || !names_of(to, &new_names))
        return false;
    for (const std::string& name : new_names)
        if (!has(old_names, name) && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    std::string value;
    std::string now;
    for (const std::string& name : old_names) {
        if (!value_of(from, name, &value)) {
            if (errno == ENODATA)
                continue;  // removed meanwhile
            return false;
        }
        const bool same = has(new_names, name) && value_of(to, name, &now) && now == value;
        if (!same && ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool give_owner(int fd, const struct stat& old)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    return (st.st_uid == old.st_uid && st.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool give_attributes(int fd, int old_fd, mode_t old_mode)
{
    // The mode last: setting an ACL may clear the set-group-id bit.
    return copy_attributes(old_fd, fd) && ::fchmod(fd, old_mode & 07777) == 0;
}

}  // namespace rt
