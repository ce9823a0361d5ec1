// A fresh directory for the files a benchmark writes, removed with everything in it.
#pragma once
#include <filesystem>
#include <string>

class ScratchDir {
public:
    // A new directory under base; throws std::system_error, naming the
    // directory it tried, when none can be made.
    explicit ScratchDir(const std::filesystem::path& base);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// In memory where the system has it (/dev/shm), else the temporary
// directory: a file saved there costs its formatting and writing, not the
// file system's flush of a file that was truncated and rewritten.
std::filesystem::path memory_scratch_base();

// On the disk, where a program's files go: TMPDIR when it is set, else the
// build folder the benchmarks were built in, else the current directory.
std::filesystem::path disk_scratch_base();
