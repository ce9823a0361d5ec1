#include "util/files.hpp"

#include <cstdio>

#include "console/console.hpp"
#include "runtime/filesearch.hpp"
#include "runtime/fsname.hpp"
#include "runtime/savefile.hpp"

namespace {

constexpr long copy_block = 200;  // bytes per block; the rest goes byte by byte

long file_length(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(f);
    std::rewind(f);
    return length;
}

// Copies length bytes; false when a read comes up short. A failed write
// shows when the copy is committed.
bool copy_bytes(std::FILE* in, rt::SaveFile& out, long length)
{
    char block[copy_block];
    for (long b = 0; b < length / copy_block; ++b) {
        if (std::fread(block, 1, sizeof block, in) != sizeof block)
            return false;
        out.write(block, sizeof block);
    }
    for (long r = 0; r < length % copy_block; ++r) {
        const int c = std::fgetc(in);
        if (c == EOF)
            return false;
        const char byte = static_cast<char>(c);
        out.write(&byte, 1);
    }
    return true;
}

int problem_message(const char* doing, const char* kind, const char* name)
{
    con::clear();
    con::goto_xy(1, 9);
    con::printf("Problem %s %s file %s.\r\n", doing, kind, name);
    con::printf("Hit key to continue: ");
    return con::get_key();
}

}  // namespace

int file_error_message(const char* name, const char* kind) { return problem_message("opening", kind, name); }

int file_write_error_message(const char* name) { return problem_message("writing", "output", name); }

int32_t open_input_text_file(rt::TextFile& stream, const char* name)
{
    stream.close();
    if (!name || !*name) {
        con::printf("\r\n\nInput file name is blank.");
        con::get_key();
        return 0;
    }
    int32_t size = 0;
    // A name with wildcards can match here and still not open below.
    if (!rt::find_file(name, &size) || !stream.open(name, rt::TextFile::Mode::read)) {
        file_error_message(name, "input");
        return 0;
    }
    if (size == 0)
        stream.close();
    return size;
}

int open_output_text_file(rt::TextFile& stream, const char* name)
{
    stream.close();
    if (!name || !*name) {
        con::printf("\r\n\nOutput file name is blank.");
        return 0;
    }
    if (!stream.open(name, rt::TextFile::Mode::write)) {
        file_error_message(name, "output");
        return 0;
    }
    return 1;
}

int close_output_text_file(rt::TextFile& stream, const char* name)
{
    if (stream.commit())
        return 1;
    file_write_error_message(name);
    return 0;
}

int fcopy(const char* source, const char* destination)
{
    std::FILE* in = std::fopen(rt::fs_name(source).c_str(), "rb");
    if (!in)
        return -1;
    rt::SaveFile out;
    if (!out.open(destination)) {
        std::fclose(in);
        return -2;
    }
    const long length = file_length(in);
    const bool read_all = length >= 0 && copy_bytes(in, out, length);
    std::fclose(in);
    if (!read_all)
        return -1;  // the destination stays as it was
    // A full disk shows at the latest when the last buffer is written out.
    return out.commit() ? 0 : -2;
}
