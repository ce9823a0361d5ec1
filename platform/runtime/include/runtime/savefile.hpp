// Whole-file saves: a temporary beside the target, renamed over it when complete.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace rt {

// Writes a whole file so that the old one is replaced only when the new one
// is complete: the bytes go to a temporary file in the target's directory,
// which commit() writes out, closes and renames over the target. Anything
// short of a successful commit removes the temporary and leaves the old
// file as it was. A target that exists but is no regular file (a device, a
// FIFO) is written directly; a symbolic link is followed and the file it
// points to is replaced. Names are in their shown form (see fsname.hpp).
class SaveFile {
public:
    SaveFile() = default;
    ~SaveFile() { abandon(); }
    SaveFile(SaveFile&& other) noexcept;
    SaveFile& operator=(SaveFile&& other) noexcept;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // False when nothing could be created; errno tells why.
    bool open(const char* name);
    bool is_open() const { return fd_ >= 0; }
    // Writes n bytes; false (and the save is bound to fail) when they did
    // not all go out.
    bool write(const void* data, std::size_t n);
    // Marks the save as failed: commit() then only cleans up.
    void fail() { failed_ = true; }

    // True only when every byte reached the target.
    bool commit();
    // Closes and removes the temporary; the target stays as it was.
    void abandon();

private:
    bool drain();

    int fd_ = -1;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    std::string temp_;    // empty when the target is written directly
    std::string target_;  // file-system name the temporary replaces
    bool failed_ = false;
};

}  // namespace rt
