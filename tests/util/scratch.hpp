#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/console.hpp"

namespace util_test {

// A fresh directory that is the current one for the life of the object, so
// files named without a directory (the printer stream too) land in it.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "utilXXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A screen row without its trailing blanks.
inline std::string row(int row1)
{
    std::string text = con::row_text(row1);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// For death tests: the screen's rows go to stderr when the program ends
// through the fatal exit, so the test can match what was shown.
inline void dump_screen()
{
    for (int row = 1; row <= con::screen_rows; ++row)
        std::fprintf(stderr, "%02d|%s\n", row, con::row_text(row).c_str());
}

}  // namespace util_test
