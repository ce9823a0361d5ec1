// A fresh directory for one test, removed with everything in it afterwards.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

class ScratchDir {
public:
    // With enter, the directory is the current one while the object lives,
    // so files named without a directory land in it.
    explicit ScratchDir(bool enter = false, const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
        std::string pattern = (base / "lmwXXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        if (enter && !path_.empty()) {
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~ScratchDir()
    {
        if (!previous_.empty())
            std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    // The whole file; empty when it cannot be read.
    std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the directory, sorted, each followed by a blank: a
    // temporary left behind shows here.
    std::string entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& n : names)
            all += n + " ";
        return all;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace test_support
