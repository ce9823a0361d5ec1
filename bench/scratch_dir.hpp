// A fresh directory for the files a benchmark writes, removed with everything in it.
#pragma once
#include <filesystem>
#include <string>

class ScratchDir {
public:
    // In memory where the system has it: the checkpoints then cost their
    // formatting and writing, not the file system's flush of a file that was
    // truncated and rewritten.
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
