// A target's seed writer: fuzz_seeds DIR writes the target's seed corpus
// into DIR (emptied first), made by the programs' own writers.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_console.hpp"
#include "fuzz_files.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::absolute(argv[1]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fuzz::set_seed_dir(dir.string());
    {
        fuzz::WorkDir work;
        fuzz::FuzzSession console;
        fuzz_write_seeds();
    }
    return 0;
}
