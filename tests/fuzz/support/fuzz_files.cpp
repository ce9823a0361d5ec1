#include "fuzz_files.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

fs::path& work_dir()
{
    static fs::path dir;
    return dir;
}

fs::path& seed_dir()
{
    static fs::path dir;
    return dir;
}

void remove_work_dir()
{
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
}

}  // namespace

WorkDir::WorkDir() : previous_(fs::current_path().string())
{
    if (work_dir().empty()) {
        std::string pattern = (fs::temp_directory_path() / "lmwfuzzXXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        work_dir() = pattern;
        std::atexit(remove_work_dir);
    }
    fs::current_path(work_dir());
    for (const fs::directory_entry& e : fs::directory_iterator(work_dir()))
        fs::remove_all(e.path());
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
    std::ofstream out(seed_dir() / seed_name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        std::abort();
}

void set_seed_dir(const std::string& dir) { seed_dir() = dir; }

}  // namespace fuzz
