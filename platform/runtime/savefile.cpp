#include "runtime/savefile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "fileattrs.hpp"
#include "openfd.hpp"
#include "runtime/fsname.hpp"
#include "saveplace.hpp"
#include "savetemps.hpp"

namespace rt {
namespace {

// A weights file of a mid-sized net goes out in one system call.
constexpr std::size_t buffer_size = 64 * 1024;
// How long a write in place waits for another one on the same file.
constexpr auto lock_wait = std::chrono::seconds(3);
constexpr auto lock_poll = std::chrono::milliseconds(10);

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

// Locks the whole file against other writes in place for as long as fd
// is open (the lock belongs to the open file, not to the process), waiting
// for one under way; false, errno EAGAIN, when it has not ended in time.
bool lock_whole_file(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + lock_wait;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EAGAIN;
            return false;
        }
        std::this_thread::sleep_for(lock_poll);
    }
}

}  // namespace

SaveFile::SaveFile(SaveFile&& other) noexcept { *this = std::move(other); }

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept
{
    if (this != &other) {
        abandon();
        way_ = std::exchange(other.way_, Way::none);
        dir_ = std::move(other.dir_);
        fd_ = std::move(other.fd_);
        target_fd_ = std::move(other.target_fd_);
        buf_ = std::move(other.buf_);
        used_ = std::exchange(other.used_, 0);
        held_ = std::move(other.held_);
        temp_ = std::move(other.temp_);
        temp_slot_ = std::exchange(other.temp_slot_, -1);
        target_ = std::move(other.target_);
        old_mode_ = other.old_mode_;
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
    SavePlace place;
    bool opened = locate_save(fs_name(name), &place);
    if (opened) {
        dir_ = std::move(place.dir);
        target_ = std::move(place.base);
        const mode_t mode = place.st.st_mode;
        if (!place.exists || S_ISREG(mode))
            save_temps::sweep(dir_.get(), place.dir_name, target_);
        if (!place.exists)
            opened = open_new();
        else if (S_ISREG(mode))
            opened = open_existing();
        else if (S_ISCHR(mode) || S_ISBLK(mode))
            opened = open_device();
        else {
            errno = open_refusal(mode) ? open_refusal(mode) : EINVAL;
            opened = false;
        }
    }
    if (!opened) {
        abandon();  // errno untouched
        return false;
    }
    if (way_ != Way::in_place && !buf_)
        buf_ = std::make_unique<char[]>(buffer_size);
    return true;
}

bool SaveFile::open_new()
{
    fd_.reset(save_temps::create(dir_.get(), target_, 0666, &temp_));  // the umask's mode
    if (!fd_)
        return false;
    temp_slot_ = save_temps::track(dir_.get(), temp_);
    way_ = Way::temporary;
    return true;
}

bool SaveFile::open_existing()
{
    // The open decides, as a write in place would, whether this user may
    // change the file: only then may a new one take its place.
    struct stat old {};
    target_fd_.reset(open_without_waiting(dir_.get(), target_, O_RDWR | O_NOFOLLOW, 0, &old));
    if (!target_fd_ && errno == EACCES)
        target_fd_.reset(open_without_waiting(dir_.get(), target_, O_WRONLY | O_NOFOLLOW, 0, &old));
    if (!target_fd_)
        return false;
    if (!S_ISREG(old.st_mode)) {  // something else took the name meanwhile
        errno = EINVAL;
        return false;
    }
    old_mode_ = old.st_mode & 07777;
    // Only a write in place reaches every name of a file with more than one.
    if (old.st_nlink > 1) {
        way_ = Way::in_place;
        return true;
    }
    // The saver's alone until commit() gives it the old file's mode.
    fd_.reset(save_temps::create(dir_.get(), target_, 0600, &temp_));
    if (!fd_) {
        // A directory that takes no new file still holds a file we may
        // write; any other failure (no space, no inodes) fails the save.
        if (errno != EACCES && errno != EPERM)
            return false;
        way_ = Way::in_place;
        return true;
    }
    temp_slot_ = save_temps::track(dir_.get(), temp_);
    if (!give_owner(fd_.get(), old)) {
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
    fd_.reset(open_without_waiting(dir_.get(), target_, O_WRONLY | O_NOFOLLOW, 0, &st));
    if (!fd_)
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
    if (used_ && !failed_ && !write_all(fd_.get(), buf_.get(), used_))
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
    if (!drain())
        return false;
    // After the last write, which would clear set-id bits and capabilities.
    if (target_fd_ && !give_attributes(fd_.get(), target_fd_.get(), old_mode_))
        return in_place_instead();  // an attribute a new file cannot be given
    if (!fd_.close())
        return false;
    if (::renameat(dir_.get(), temp_.c_str(), dir_.get(), target_.c_str()) == 0) {
        save_temps::untrack(std::exchange(temp_slot_, -1));
        temp_.clear();
        return true;
    }
    // A file that is a mount point (a container's one-file volume) cannot
    // be replaced, only written.
    if ((errno != EBUSY && errno != EXDEV) || !target_fd_)
        return false;
    return in_place_instead();
}

// Writes the temporary's bytes into the old file instead of renaming it.
bool SaveFile::in_place_instead()
{
    const Fd in(::openat(dir_.get(), temp_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    const bool read =
        in && ::fstat(in.get(), &st) == 0 && pread_all(in.get(), &held_, static_cast<std::size_t>(st.st_size));
    remove_temporary();
    return read && commit_in_place();
}

bool SaveFile::commit_in_place()
{
    const bool written = !failed_ && lock_whole_file(target_fd_.get()) && overwrite(target_fd_.get(), held_);
    const int error = errno;
    const bool closed = target_fd_.close();  // the lock goes with it
    held_.clear();
    if (!written)
        errno = error;
    return written && closed;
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
        ok = fd_.close() && ok;
        break;
    }
    abandon();  // errno untouched
    return ok;
}

void SaveFile::remove_temporary()
{
    fd_.reset();
    if (!temp_.empty()) {
        const int error = errno;
        ::unlinkat(dir_.get(), temp_.c_str(), 0);
        errno = error;
        temp_.clear();
    }
    save_temps::untrack(std::exchange(temp_slot_, -1));
}

void SaveFile::abandon()
{
    remove_temporary();
    target_fd_.reset();
    dir_.reset();
    used_ = 0;
    held_.clear();
    way_ = Way::none;
}

}  // namespace rt
