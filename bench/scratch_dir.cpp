// Scratch directories in memory or on the disk, made by mkdtemp.
#include "scratch_dir.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

ScratchDir::ScratchDir(const std::filesystem::path& base)
{
    const std::string pattern = (base / "ffbenchXXXXXX").string();
    std::string name = pattern;  // mkdtemp fills in the Xs
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a scratch directory " + pattern);
    path_ = name;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;  // a destructor does not throw; a leftover directory is harmless
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path memory_scratch_base()
{
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
}

std::filesystem::path disk_scratch_base()
{
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir)
        return tmpdir;
    std::error_code ec;
    if (std::filesystem::is_directory(LMW_BENCH_BUILD_DIR, ec))
        return LMW_BENCH_BUILD_DIR;
    return std::filesystem::current_path();
}
