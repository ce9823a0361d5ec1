#include "util/files.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "console/console.hpp"
#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"

namespace {

constexpr std::size_t copy_block = 200;  // bytes per read

// Copies the source to its end, whatever size it reports (a file under
// /proc says 0); false when a read fails. A failed write shows when the
// copy is committed.
bool copy_bytes(std::FILE* in, rt::SaveFile& out)
{
    char block[copy_block];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, in);
        out.write(block, n);
        if (n < sizeof block)
            return !std::ferror(in);
    }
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
    // The size is that of the very file opened: its items are counted by it.
    rt::FileInfo info;
    if (!stream.open(name, rt::TextFile::Mode::read, &info) || !info.regular) {
        stream.close();
        file_error_message(name, "input");
        return 0;
    }
    if (info.size == 0)
        stream.close();
    return static_cast<int32_t>(std::min<std::int64_t>(info.size, INT32_MAX));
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
    // The source is an ordinary file, opened before anything is created.
    rt::FileInfo from;
    const rt::Stream in = rt::open_stream(source, rt::Access::read, &from);
    if (!in || !from.regular)
        return -1;
    rt::FileInfo to;
    if (rt::file_info(destination, &to) && to.same_file(from))
        return 0;  // already a copy of itself
    rt::SaveFile out;
    if (!out.open(destination))
        return -2;
    if (!copy_bytes(in.get(), out))
        return -1;  // the destination stays as it was
    // A full disk shows at the latest when the last buffer is written out.
    return out.commit() ? 0 : -2;
}
