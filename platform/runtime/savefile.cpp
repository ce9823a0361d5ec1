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

namespace rt {
namespace {

constexpr int max_link_hops = 40;
constexpr int max_temp_tries = 100;
constexpr std::size_t max_temp_base = 200;  // keeps the temporary's name within NAME_MAX
// A weights file of a mid-sized net goes out in one system call.
constexpr std::size_t buffer_size = 64 * 1024;

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
        path = link[0] == '/' ? std::string(link) : directory_of(path) + "/" + link;
    }
    *exists = true;
    return path;
}

// Creates a file no one else has opened, beside target: ".NAME.PID-N".
int create_temp(const std::string& target, mode_t mode, std::string* temp)
{
    const std::size_t slash = target.rfind('/');
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, max_temp_base);
    const std::string stem = directory_of(target) + "/." + base + "." + std::to_string(::getpid()) + "-";
    for (int n = 0; n < max_temp_tries; ++n) {
        *temp = stem + std::to_string(n);
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

}  // namespace

SaveFile::SaveFile(SaveFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buf_(std::move(other.buf_)),
      used_(std::exchange(other.used_, 0)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      failed_(other.failed_)
{
}

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept
{
    if (this != &other) {
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        buf_ = std::move(other.buf_);
        used_ = std::exchange(other.used_, 0);
        temp_ = std::move(other.temp_);
        target_ = std::move(other.target_);
        failed_ = other.failed_;
    }
    return *this;
}

bool SaveFile::open(const char* name)
{
    abandon();
    failed_ = false;
    used_ = 0;
    if (!name || !*name) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    bool exists = false;
    target_ = resolve(fs_name(name), &st, &exists);
    if (!exists || S_ISREG(st.st_mode)) {
        // A new file gets the umask's mode, a replacement the old file's.
        const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
        fd_ = create_temp(target_, mode, &temp_);
        if (fd_ >= 0) {
            if (exists)
                ::fchmod(fd_, mode);
        } else {
            // A directory we may not write into can still hold a file we
            // may: then the file is written in place, as it always could be.
            temp_.clear();
        }
    }
    if (fd_ < 0)
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    if (!buf_)
        buf_ = std::make_unique<char[]>(buffer_size);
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
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    const char* p = static_cast<const char*>(data);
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

bool SaveFile::commit()
{
    if (fd_ < 0)
        return false;
    bool ok = drain();
    ok = ::close(std::exchange(fd_, -1)) == 0 && ok;
    if (!temp_.empty()) {
        if (ok)
            ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
        if (!ok)
            ::unlink(temp_.c_str());
        temp_.clear();
    }
    return ok;
}

void SaveFile::abandon()
{
    used_ = 0;
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace rt
