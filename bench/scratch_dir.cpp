// A scratch directory under /dev/shm, or the temporary directory where there is none.
#include "scratch_dir.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

ScratchDir::ScratchDir()
{
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ffbenchXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
}

ScratchDir::~ScratchDir() { std::filesystem::remove_all(path_); }
