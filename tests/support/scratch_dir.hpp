// The scratch directory of the tests: fresh, the current one while it lives, removed afterwards.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// A fresh directory under the system's temporary directory. It is the
// current one while the object lives, so files named without a directory
// (PRINTER.TXT too) land in it; the one before is current again afterwards
// and the directory is removed with everything in it. Only its owner may
// enter it at first: a test whose child acts as another user chmods path().
class ScratchDir {
public:
    // With a name, the directory is a subdirectory of that name inside the
    // fresh one, for tests that need a name of their own (a space, a letter
    // beyond ASCII); all of it is removed.
    explicit ScratchDir(const std::string& name = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lmwXXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        top_ = pattern;
        path_ = top_;
        try {
            if (!name.empty()) {
                path_ /= name;
                std::filesystem::create_directory(path_);
                // Others may pass through, so path()'s own mode decides who may enter.
                std::filesystem::permissions(top_, std::filesystem::perms::others_exec,
                                             std::filesystem::perm_options::add);
            }
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        } catch (...) {
            std::error_code ec;
            std::filesystem::remove_all(top_, ec);
            throw;
        }
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        // A test may have taken the owner's rights away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(top_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A file in the directory, named with the directory's path: it holds
    // wherever the current directory is.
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
    // Removes everything in the directory; the directory itself stays.
    void clear() const
    {
        for (const auto& e : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(e.path());
    }

private:
    std::filesystem::path top_;  // what mkdtemp made
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace test_support
