#include "runtime/savefile.hpp"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "runtime/fsname.hpp"
#include "openfd.hpp"
#include "savetemps.hpp"

namespace rt {
namespace {

constexpr int max_link_hops = 40;
// A weights file of a mid-sized net goes out in one system call.
constexpr std::size_t buffer_size = 64 * 1024;

// Follows symbolic links to the name that is finally replaced; st gets what
// lies there, and exists tells whether anything does.
std::string resolve(std::string path, struct stat* st, bool* exists)
{
    for (int hop = 0; hop < max_link_hops; ++hop) {
        if (::lstat(path.c_str(), st) != 0) {
            *exists = false;
            return path;
        }
        if (!S_ISLNK(st->st_mode))
            break;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0)
            break;
        link[n] = '\0';
        path = link[0] == '/' ? std::string(link) : save_temps::directory_of(path) + "/" + link;
    }
    *exists = true;
    return path;
}

bool write_all(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool pwrite_all(int fd, const char* p, std::size_t n)
{
    off_t at = 0;
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        at += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The first n bytes of the file; false when they cannot all be read.
bool pread_all(int fd, std::string* bytes, std::size_t n)
{
    bytes->resize(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, bytes->data() + done, n - done, static_cast<off_t>(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += static_cast<std::size_t>(r);
    }
    return true;
}

bool truncate_to(int fd, off_t size) { return ::ftruncate(fd, size) == 0; }

// Writes bytes over the file at fd, which then holds them alone. Room for
// them is taken first, so a full disk refuses before anything changes; a
// write that fails after that puts the old bytes back where it can.
bool overwrite(int fd, const std::string& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const off_t old_size = st.st_size;
    const auto new_size = static_cast<off_t>(bytes.size());
    if (new_size > old_size && ::fallocate(fd, 0, 0, new_size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int error = errno;
        truncate_to(fd, old_size);  // whatever was taken goes back
        errno = error;
        return false;
    }
    std::string old;
    const bool have_old = pread_all(fd, &old, static_cast<std::size_t>(old_size));
    if (pwrite_all(fd, bytes.data(), bytes.size()) && truncate_to(fd, new_size))
        return true;
    const int error = errno;
    if (have_old && pwrite_all(fd, old.data(), old.size()))
        truncate_to(fd, old_size);
    errno = error;
    return false;
}

// Gives the temporary the old file's owner, group and mode.
bool take_over(int fd, const struct stat& old)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

SaveFile::SaveFile(SaveFile&& other) noexcept { *this = std::move(other); }

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept
{
    if (this != &other) {
        abandon();
        way_ = std::exchange(other.way_, Way::none);
        fd_ = std::exchange(other.fd_, -1);
        target_fd_ = std::exchange(other.target_fd_, -1);
        buf_ = std::move(other.buf_);
        used_ = std::exchange(other.used_, 0);
        held_ = std::move(other.held_);
        temp_ = std::move(other.temp_);
        temp_slot_ = std::exchange(other.temp_slot_, -1);
        target_ = std::move(other.target_);
        failed_ = other.failed_;
    }
    return *this;
}

bool SaveFile::open(const char* name)
{
    abandon();
    failed_ = false;
    if (!name || !*name) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    bool exists = false;
    target_ = resolve(fs_name(name), &st, &exists);
    bool opened = false;
    if (!exists)
        opened = open_new();
    else if (S_ISREG(st.st_mode))
        opened = open_existing();
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        opened = open_device();
    else
        errno = S_ISLNK(st.st_mode) ? ELOOP : open_refusal(st.st_mode);
    if (!opened) {
        const int error = errno;
        abandon();
        errno = error;
        return false;
    }
    if (way_ != Way::in_place && !buf_)
        buf_ = std::make_unique<char[]>(buffer_size);
    return true;
}

bool SaveFile::open_new()
{
    save_temps::sweep(target_);
    fd_ = save_temps::create(target_, 0666, &temp_);  // the umask's mode
    if (fd_ < 0)
        return false;
    temp_slot_ = save_temps::track(temp_);
    way_ = Way::temporary;
    return true;
}

bool SaveFile::open_existing()
{
    // The open decides, as a write in place would, whether this user may
    // change the file: only then may a new one take its place.
    struct stat old {};
    target_fd_ = open_without_waiting(target_, O_RDWR, 0, &old);
    if (target_fd_ < 0 && errno == EACCES)
        target_fd_ = open_without_waiting(target_, O_WRONLY, 0, &old);
    if (target_fd_ < 0)
        return false;
    if (!S_ISREG(old.st_mode)) {  // something else took the name meanwhile
        errno = EINVAL;
        return false;
    }
    save_temps::sweep(target_);
    fd_ = save_temps::create(target_, old.st_mode & 0777, &temp_);
    if (fd_ < 0) {
        // A directory that takes no new file still holds a file we may
        // write; any other failure (no space, no inodes) fails the save.
        if (errno != EACCES && errno != EPERM)
            return false;
        way_ = Way::in_place;
        return true;
    }
    temp_slot_ = save_temps::track(temp_);
    if (!take_over(fd_, old)) {
        // Another's file that we may write, in a group we cannot give.
        remove_temporary();
        way_ = Way::in_place;
        return true;
    }
    way_ = Way::temporary;
    return true;
}

bool SaveFile::open_device()
{
    struct stat st {};
    fd_ = open_without_waiting(target_, O_WRONLY, 0, &st);
    if (fd_ < 0)
        return false;
    if (!S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) {  // something else took the name meanwhile
        errno = EINVAL;
        return false;
    }
    way_ = Way::direct;
    return true;
}

bool SaveFile::drain()
{
    if (used_ && !failed_ && !write_all(fd_, buf_.get(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

bool SaveFile::write(const void* data, std::size_t n)
{
    if (way_ == Way::none) {
        failed_ = true;
        return false;
    }
    const char* p = static_cast<const char*>(data);
    if (way_ == Way::in_place) {
        if (!failed_)
            held_.append(p, n);
        return !failed_;
    }
    while (n > 0 && !failed_) {
        if (used_ == buffer_size)
            drain();
        const std::size_t part = std::min(n, buffer_size - used_);
        std::memcpy(buf_.get() + used_, p, part);
        used_ += part;
        p += part;
        n -= part;
    }
    return !failed_;
}

bool SaveFile::commit_temporary()
{
    bool ok = drain();
    ok = ::close(std::exchange(fd_, -1)) == 0 && ok;
    if (!ok)
        return false;
    if (std::rename(temp_.c_str(), target_.c_str()) == 0) {
        save_temps::untrack(std::exchange(temp_slot_, -1));
        temp_.clear();
        return true;
    }
    // A file that is a mount point (a container's one-file volume) cannot
    // be replaced, only written.
    if ((errno != EBUSY && errno != EXDEV) || target_fd_ < 0)
        return false;
    const int in = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ok = in >= 0 && ::fstat(in, &st) == 0 && pread_all(in, &held_, static_cast<std::size_t>(st.st_size));
    if (in >= 0)
        ::close(in);
    return ok && commit_in_place();
}

bool SaveFile::commit_in_place()
{
    bool ok = !failed_ && overwrite(target_fd_, held_);
    ok = ::close(std::exchange(target_fd_, -1)) == 0 && ok;
    held_.clear();
    return ok;
}

bool SaveFile::commit()
{
    bool ok = false;
    switch (way_) {
    case Way::none:
        return false;
    case Way::temporary:
        ok = commit_temporary();
        break;
    case Way::in_place:
        ok = commit_in_place();
        break;
    case Way::direct:
        ok = drain();
        ok = ::close(std::exchange(fd_, -1)) == 0 && ok;
        break;
    }
    const int error = errno;
    abandon();
    errno = error;
    return ok;
}

void SaveFile::remove_temporary()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    save_temps::untrack(std::exchange(temp_slot_, -1));
}

void SaveFile::abandon()
{
    remove_temporary();
    if (target_fd_ >= 0)
        ::close(std::exchange(target_fd_, -1));
    used_ = 0;
    held_.clear();
    way_ = Way::none;
}

}  // namespace rt
