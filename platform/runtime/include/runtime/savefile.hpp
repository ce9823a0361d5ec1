// Whole-file saves: a temporary beside the target, renamed over it when complete.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "runtime/fd.hpp"

namespace rt {

// Writes a whole file so that the old one is replaced only when the new one
// is complete: the bytes go to a temporary file in the target's directory,
// which commit() writes out, closes and renames over the target. Anything
// short of a successful commit removes the temporary and leaves the old
// file as it was. Names are in their shown form (see fsname.hpp); a
// symbolic link is followed, where the kernel's protected_symlinks rule
// would follow it, and the file it points to is replaced.
//
// An existing file is replaced only where it could have been written in
// place, and keeps its owner, group, mode and extended attributes (ACLs
// among them). It is written in place, at commit(), under a lock and after
// room for the new bytes was reserved, only where no temporary can replace
// it: a file with more than one name, a directory that refuses new files,
// an owner or attribute the temporary cannot be given, a target that is a
// mount point. A device is written directly; a FIFO, a socket or a
// directory is refused.
class SaveFile {
public:
    SaveFile() = default;
    ~SaveFile() { abandon(); }
    SaveFile(SaveFile&& other) noexcept;
    SaveFile& operator=(SaveFile&& other) noexcept;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // False when the save cannot be made; errno tells why.
    bool open(const char* name);
    bool is_open() const { return way_ != Way::none; }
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
    enum class Way { none, temporary, in_place, direct };

    bool open_new();
    bool open_existing();
    bool open_device();
    bool drain();
    bool commit_temporary();
    bool commit_in_place();
    bool in_place_instead();
    void remove_temporary();

    Way way_ = Way::none;
    Fd dir_;              // the directory the save writes in
    Fd fd_;               // the temporary or the device
    Fd target_fd_;        // the old file, kept open in case it is written in place
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
    std::string held_;    // in place: every byte, until commit()
    std::string temp_;    // the temporary's name in dir_
    int temp_slot_ = -1;  // where a signal handler finds temp_
    std::string target_;  // the name in dir_ that the save replaces
    unsigned old_mode_ = 0;
    bool failed_ = false;
};

// Removes the temporaries of the saves under way, which then fail. Only
// async-signal-safe calls: the terminal's signal handler calls it.
void remove_unfinished_saves();

}  // namespace rt
