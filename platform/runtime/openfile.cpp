#include "runtime/openfile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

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

// An open of a FIFO waits for the other end, and a directory is no stream.
int refusal(mode_t mode)
{
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return EINVAL;
    if (S_ISDIR(mode))
        return EISDIR;
    return 0;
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

}  // namespace

std::FILE* open_stream(const char* name, Access access, FileInfo* info)
{
    if (!name || !*name) {
        errno = ENOENT;
        return nullptr;
    }
    const std::string path = fs_name(name);
    // Looked at before the open, so that nothing is emptied or created
    // where a FIFO stands...
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && refusal(st.st_mode)) {
        errno = refusal(st.st_mode);
        return nullptr;
    }
    // ...and opened without waiting, in case one took the name meanwhile.
    const int fd = ::open(path.c_str(), open_flags(access) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    int error = ::fstat(fd, &st) == 0 ? refusal(st.st_mode) : errno;
    if (!error) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            error = errno;
    }
    std::FILE* f = error ? nullptr : ::fdopen(fd, stream_mode(access));
    if (!f) {
        if (!error)
            error = errno;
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
