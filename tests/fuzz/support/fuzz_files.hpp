// Files of a fuzz input: its scratch directory, the input as a file, the seed writers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// For the life of the object the current directory is a scratch
// directory (made once, removed at exit), emptied first, so every input
// starts without the files of the one before. libFuzzer's own paths are
// relative to the directory it started in: the destructor goes back there.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

private:
    std::string previous_;
};

// Writes the bytes as the named file in the current directory.
void write_file(const char* name, const uint8_t* data, std::size_t size);
void write_file(const char* name, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string read_file(const char* name);

// True when the name field (up to its NUL or its size) names a file in the
// current directory: no '/' in it. The targets open files by names taken
// from fuzzed records only when they stay in the scratch directory.
bool local_name(const char* field, std::size_t size);

// For the seed writers: copies the named file of the current directory
// into the seed directory under seed_name.
void save_seed(const char* name, const std::string& seed_name);
void save_seed_bytes(const std::string& bytes, const std::string& seed_name);
// Where save_seed writes; set once by the seed writers' main.
void set_seed_dir(const std::string& dir);

}  // namespace fuzz

// Each target defines this: it writes the target's seeds with save_seed,
// running in a scratch directory of its own on a fuzz console.
void fuzz_write_seeds();
