#include "runtime/savefile.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "runtime/fsname.hpp"

namespace rt {
namespace {

constexpr int max_link_hops = 40;
constexpr std::size_t max_temp_base = 200;  // keeps the temporary's name within NAME_MAX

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

mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SaveFile::SaveFile(SaveFile&& other) noexcept
    : f_(std::exchange(other.f_, nullptr)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      failed_(other.failed_)
{
}

SaveFile& SaveFile::operator=(SaveFile&& other) noexcept
{
    if (this != &other) {
        abandon();
        f_ = std::exchange(other.f_, nullptr);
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
    if (!name || !*name) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    bool exists = false;
    target_ = resolve(fs_name(name), &st, &exists);
    if (!exists || S_ISREG(st.st_mode)) {
        const std::string base = target_.substr(target_.rfind('/') + 1).substr(0, max_temp_base);
        std::string temp = directory_of(target_) + "/." + base + ".XXXXXX";
        const int fd = ::mkstemp(temp.data());
        if (fd >= 0) {
            ::fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
            f_ = ::fdopen(fd, "wb");
            if (f_) {
                temp_ = std::move(temp);
                return true;
            }
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A directory we may not write into can still hold a file we may:
        // then the file is written in place, as it always could be.
    }
    f_ = std::fopen(target_.c_str(), "wb");
    return f_ != nullptr;
}

bool SaveFile::write(const void* data, std::size_t n)
{
    if (!f_ || (n && std::fwrite(data, 1, n, f_) != n))
        failed_ = true;
    return !failed_;
}

bool SaveFile::commit()
{
    if (!f_)
        return false;
    bool ok = !failed_ && std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(std::exchange(f_, nullptr)) == 0 && ok;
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
    if (f_)
        std::fclose(std::exchange(f_, nullptr));
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace rt
