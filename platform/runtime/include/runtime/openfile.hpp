// Opening a file by its shown name for reading, logging or appending, never blocking.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

namespace rt {

// What a name leads to, links followed.
struct FileInfo {
    bool regular = false;    // an ordinary file (no device, directory, FIFO)
    std::int64_t size = 0;   // bytes, for an ordinary file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool same_file(const FileInfo& other) const { return device == other.device && inode == other.inode; }
};

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
// A stream that closes itself.
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

enum class Access {
    read,
    write_in_place,  // created, or emptied and written from its start
    append,          // created, or written at its end
};

// Opens the file a name leads to (names in their shown form, see
// fsname.hpp), exactly as written: * and ? are characters like any other.
// No open waits: a FIFO, a socket or a directory is refused (errno EINVAL
// or EISDIR). A reader takes only an ordinary file (a device: EINVAL);
// writers open devices as usual. info, when given, describes the file
// opened. Empty with errno set when nothing was opened.
Stream open_stream(const char* name, Access access, FileInfo* info = nullptr);

// Describes what the name leads to without opening it; false when nothing
// is there.
bool file_info(const char* name, FileInfo* info);

}  // namespace rt
