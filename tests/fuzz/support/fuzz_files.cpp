/*
 * Gives a fuzz input its scratch directory, moves bytes between strings and files there, and
 * copies finished files into the seed directory. A relative file name resolves inside the scratch
 * directory only while a WorkDir is alive. The seed directory is one static path, which
 * set_seed_dir must fill before a seed is saved.
 */
#include "fuzz_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

fs::path& seed_dir()
{
    static fs::path dir;
    return dir;
}

}  // namespace

// previous_ is taken in the initializer list, before the body changes directory; taken later it
// would name the scratch directory itself.
WorkDir::WorkDir() : previous_(fs::current_path().string())
{
    // One directory for the whole process, removed at exit: emptying it
    // costs an input less than making a fresh one.
    static const test_support::ScratchDir dir;
    fs::current_path(dir.path());
    dir.clear();
}

WorkDir::~WorkDir() { fs::current_path(previous_); }

void write_file(const char* name, const uint8_t* data, std::size_t size)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void write_file(const char* name, const std::string& bytes)
{
    write_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string read_file(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool local_name(const char* field, std::size_t size)
{
    // size is tested before field[i], so a field filled to its end without a NUL is not read past.
    for (std::size_t i = 0; i < size && field[i]; ++i)
        if (field[i] == '/')
            return false;
    return true;
}

void save_seed(const char* name, const std::string& seed_name) { save_seed_bytes(read_file(name), seed_name); }

void save_seed_bytes(const std::string& bytes, const std::string& seed_name)
{
    if (bytes.empty())
        std::abort();  // a writer that wrote nothing is a broken seed
    // The current directory is the scratch one by now, so a relative seed directory would resolve
    // inside it; seed_main passes an absolute one.
    std::ofstream out(seed_dir() / seed_name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        std::abort();
}

void set_seed_dir(const std::string& dir) { seed_dir() = dir; }

}  // namespace fuzz
