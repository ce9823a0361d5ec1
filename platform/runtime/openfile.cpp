#include "runtime/openfile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "openfd.hpp"
#include "runtime/fsname.hpp"

namespace rt {
namespace {

FileInfo describe(const struct stat& st)
{
    FileInfo info;
    info.regular = S_ISREG(st.st_mode);
    info.size = info.regular ? static_cast<std::int64_t>(st.st_size) : 0;
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    return info;
}

int open_flags(Access access)
{
    switch (access) {
    case Access::read:
        return O_RDONLY;
    case Access::write_in_place:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case Access::append:
        return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

const char* stream_mode(Access access)
{
    return access == Access::read ? "rb" : access == Access::append ? "ab" : "wb";
}

// Why what lies at a name of this mode is not opened for access; 0 when
// it is. Readers take ordinary files alone: a read from a terminal or a
// device may wait for ever.
int refusal(Access access, mode_t mode)
{
    if (access == Access::read && !S_ISREG(mode) && !S_ISDIR(mode))
        return EINVAL;
    return open_refusal(mode);
}

}  // namespace

int open_refusal(mode_t mode)
{
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return EINVAL;
    if (S_ISDIR(mode))
        return EISDIR;
    return 0;
}

int open_without_waiting(int dir, const std::string& path, int flags, mode_t mode, struct stat* st)
{
    const int fd = ::openat(dir, path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    int error = ::fstat(fd, st) == 0 ? open_refusal(st->st_mode) : errno;
    if (!error) {
        const int now = ::fcntl(fd, F_GETFL);
        if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) < 0)
            error = errno;
    }
    if (error) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

Stream open_stream(const char* name, Access access, FileInfo* info)
{
    if (!name || !*name) {
        errno = ENOENT;
        return nullptr;
    }
    const std::string path = fs_name(name);
    // Looked at before the open, so that nothing is emptied or created
    // where a FIFO stands, and its other end sees no writer come and go.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && refusal(access, st.st_mode)) {
        errno = refusal(access, st.st_mode);
        return nullptr;
    }
    // Opened without waiting all the same, in case one took the name meanwhile.
    const int fd = open_without_waiting(AT_FDCWD, path, open_flags(access), 0666, &st);
    if (fd < 0)
        return nullptr;
    if (const int error = refusal(access, st.st_mode)) {
        ::close(fd);
        errno = error;
        return nullptr;
    }
    Stream f(::fdopen(fd, stream_mode(access)));
    if (!f) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    if (info)
        *info = describe(st);
    return f;
}

bool file_info(const char* name, FileInfo* info)
{
    struct stat st {};
    if (!name || !*name || ::stat(fs_name(name).c_str(), &st) != 0)
        return false;
    if (info)
        *info = describe(st);
    return true;
}

}  // namespace rt
