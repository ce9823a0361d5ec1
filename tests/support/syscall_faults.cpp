// The program is linked with --wrap for each call below: its own references
// to open, write... reach these, and __real_NAME is the C library's.
#include "syscall_faults.hpp"

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/xattr.h>

extern "C" {
int __real_openat(int dir, const char* path, int flags, ...);
int __real_renameat(int from_dir, const char* from, int to_dir, const char* to);
int __real_fcntl(int fd, int cmd, ...);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
ssize_t __real_write(int fd, const void* buf, size_t n);
ssize_t __real_pwrite(int fd, const void* buf, size_t n, off_t at);
int __real_close(int fd);
int __real_fchown(int fd, uid_t uid, gid_t gid);
int __real_fallocate(int fd, int mode, off_t at, off_t n);
int __real_ftruncate(int fd, off_t n);
}

namespace test_support::faults {
namespace {

constexpr int kinds = static_cast<int>(Call::kinds);

struct Armed {
    int first = 0;  // the count of the first call to fail; 0: nothing armed
    int last = 0;
    int error = 0;
};

int counts[kinds];
Armed armed[kinds];

// Counts the call; true (errno set) when it is the one to fail.
bool strikes(Call call)
{
    const int k = static_cast<int>(call);
    ++counts[k];
    if (armed[k].first == 0 || counts[k] < armed[k].first || counts[k] > armed[k].last)
        return false;
    errno = armed[k].error;
    return true;
}

}  // namespace

void fail(Call call, int nth, int error, int times)
{
    const int k = static_cast<int>(call);
    armed[k] = {counts[k] + nth, counts[k] + nth + times - 1, error};
}

int count(Call call) { return counts[static_cast<int>(call)]; }

void reset()
{
    for (int k = 0; k < kinds; ++k) {
        counts[k] = 0;
        armed[k] = {};
    }
}

}  // namespace test_support::faults

using test_support::faults::Call;
using test_support::faults::strikes;

namespace {

// The mode argument of an open that may create the file; 0 otherwise.
mode_t creation_mode(int flags, va_list ap)
{
    return flags & O_CREAT ? static_cast<mode_t>(va_arg(ap, unsigned)) : 0;
}

// open and openat alike: create counts when the file may be created.
int open_unless_struck(int dir, const char* path, int flags, mode_t mode)
{
    if (strikes(flags & O_CREAT ? Call::create : Call::open))
        return -1;
    return __real_openat(dir, path, flags, mode);
}

}  // namespace

extern "C" {

int __wrap_open(const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = creation_mode(flags, ap);
    va_end(ap);
    return open_unless_struck(AT_FDCWD, path, flags, mode);
}

int __wrap_openat(int dir, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = creation_mode(flags, ap);
    va_end(ap);
    return open_unless_struck(dir, path, flags, mode);
}

int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to)
{
    return strikes(Call::rename) ? -1 : __real_renameat(from_dir, from, to_dir, to);
}

// Only the commands that set a lock can fail. The third argument, an int
// or a pointer, passes through as the word it came in.
int __wrap_fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    const bool sets_lock = cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
    if (sets_lock && strikes(Call::lock))
        return -1;
    return __real_fcntl(fd, cmd, arg);
}

int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    return strikes(Call::setxattr) ? -1 : __real_fsetxattr(fd, name, value, size, flags);
}

ssize_t __wrap_write(int fd, const void* buf, size_t n)
{
    return strikes(Call::write) ? -1 : __real_write(fd, buf, n);
}

ssize_t __wrap_pwrite(int fd, const void* buf, size_t n, off_t at)
{
    return strikes(Call::pwrite) ? -1 : __real_pwrite(fd, buf, n, at);
}

// A close that fails has still closed the descriptor, as on Linux.
int __wrap_close(int fd)
{
    const bool fails = strikes(Call::close);
    const int error = errno;
    const int r = __real_close(fd);
    if (!fails)
        return r;
    errno = error;
    return -1;
}

int __wrap_fchown(int fd, uid_t uid, gid_t gid)
{
    return strikes(Call::fchown) ? -1 : __real_fchown(fd, uid, gid);
}

int __wrap_fallocate(int fd, int mode, off_t at, off_t n)
{
    return strikes(Call::fallocate) ? -1 : __real_fallocate(fd, mode, at, n);
}

int __wrap_ftruncate(int fd, off_t n)
{
    return strikes(Call::ftruncate) ? -1 : __real_ftruncate(fd, n);
}

}  // extern "C"
