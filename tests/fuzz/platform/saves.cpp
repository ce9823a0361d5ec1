// Whole-file saves under failing system calls: each input is a sequence of
// saves (SaveFile, a text save, a file copy) onto a few names, one of them a
// symbolic link, two of them names of one file, with a failure injected at
// one of the calls a save makes (open, create, write, close, rename,
// fchown, fallocate, pwrite, ftruncate, the lock of a write in place, the
// setting of an attribute). After every save the target holds its old
// bytes or its new ones (the new ones when the save said so) under every
// name, no temporary is left and no descriptor stays open.
//
// Input: 8 bytes per save: name, writer, a call to fail (none past the
// last kind), which call of it (the high bit: that one and the 199 after
// it), its error, a second call to fail (its first call) and its error,
// the length of the new bytes in steps of 331, so that several buffers'
// worth can be asked for. Two failures reach the writes in place: one
// that refuses the temporary, one in the write that follows.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "fuzz_files.hpp"
#include "runtime/savefile.hpp"
#include "runtime/textfile.hpp"
#include "syscall_faults.hpp"
#include "util/files.hpp"

namespace faults = test_support::faults;
using faults::Call;

namespace {

constexpr std::size_t op_bytes = 8;
// LINK.WTS points at A.WTS; HARD.WTS is a second name of C.WTS.
constexpr const char* names[] = {"A.WTS", "B.WTS", "LINK.WTS", "C.WTS", "HARD.WTS"};
constexpr std::size_t name_count = std::size(names);
constexpr const char* source_name = "SOURCE.WTS";
constexpr int errors[] = {ENOSPC, EDQUOT, EIO, EMFILE, EEXIST, EACCES, EPERM, EBUSY, EXDEV, EINTR, EFBIG, EROFS};
constexpr std::size_t length_step = 331;

[[noreturn]] void fail(const char* why, const std::string& name)
{
    std::fprintf(stderr, "saves: %s (%s)\n", why, name.c_str());
    std::abort();
}

// The file a name stands for in the model: the link's is A.WTS, the second
// name's C.WTS.
std::string real_name(const std::string& name)
{
    return name == "LINK.WTS" ? "A.WTS" : name == "HARD.WTS" ? "C.WTS" : name;
}

std::optional<std::string> contents(const std::string& name)
{
    if (::access(name.c_str(), F_OK) != 0)
        return std::nullopt;
    return fuzz::read_file(name.c_str());
}

// The names in a directory, without . and ..
std::set<std::string> entries(const char* dir)
{
    std::set<std::string> all;
    DIR* d = ::opendir(dir);
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            all.insert(e->d_name);
    if (d)
        ::closedir(d);
    return all;
}

std::size_t open_descriptors() { return entries("/proc/self/fd").size(); }

std::string new_bytes(std::size_t length, int op)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(op)) % 26);
    if (length)
        bytes[length - 1] = '\n';  // the text save turns it into CR LF
    return bytes;
}

// One save by the chosen writer; what the file should hold when it
// succeeds, and whether it said it did.
bool save(int writer, const char* name, const std::string& bytes, std::string* expected)
{
    switch (writer % 3) {
    case 0: {
        *expected = bytes;
        rt::SaveFile f;
        if (!f.open(name))
            return false;
        f.write(bytes.data(), bytes.size());
        return f.commit();
    }
    case 1: {
        *expected = bytes.substr(0, bytes.size() - (bytes.empty() ? 0 : 1)) + (bytes.empty() ? "" : "\r\n");
        rt::TextFile f;
        if (!f.open(name, rt::TextFile::Mode::write))
            return false;
        f.puts(bytes.c_str());
        return f.commit();
    }
    default: {
        // Save Wts As: the source is written first, without faults.
        *expected = bytes;
        fuzz::write_file(source_name, bytes);
        return fcopy(source_name, name) == 0;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file("A.WTS", std::string(90, 'o'));
    fuzz::write_file("C.WTS", std::string(50, 'c'));
    if (::symlink("A.WTS", "LINK.WTS") != 0 || ::link("C.WTS", "HARD.WTS") != 0)
        std::abort();
    std::map<std::string, std::optional<std::string>> model = {
        {"A.WTS", contents("A.WTS")}, {"B.WTS", std::nullopt}, {"C.WTS", contents("C.WTS")}};
    const std::size_t descriptors = open_descriptors();
    for (std::size_t at = 0; at + op_bytes <= size && at < 40 * op_bytes; at += op_bytes) {
        const uint8_t* op = data + at;
        const std::string name = names[op[0] % name_count];
        const std::string file = real_name(name);
        const std::string bytes = new_bytes(op[7] * length_step, static_cast<int>(at));
        std::string expected;
        bool saved = false;
        {
            faults::Scope scope;
            const int kinds = static_cast<int>(Call::kinds);
            const int first = op[2] % (kinds + 1);
            const int second = op[5] % (kinds + 1);
            if (second < kinds)
                faults::fail(static_cast<Call>(second), 1, errors[op[6] % std::size(errors)]);
            if (first < kinds)
                faults::fail(static_cast<Call>(first), 1 + (op[3] & 0x7f) % 4, errors[op[4] % std::size(errors)],
                             op[3] & 0x80 ? 200 : 1);
            saved = save(op[1], name.c_str(), bytes, &expected);
        }
        const std::optional<std::string> now = contents(file);
        if (saved && now != expected)
            fail("a save that succeeded left other bytes", name);
        if (!saved && now != model[file] && now != expected)
            fail("a failed save left neither the old bytes nor the new", name);
        model[file] = now;

        if (contents("HARD.WTS") != model["C.WTS"])
            fail("the second name of a file saw other bytes", name);

        std::set<std::string> want = {"A.WTS", "LINK.WTS", "C.WTS", "HARD.WTS"};
        if (model["B.WTS"])
            want.insert("B.WTS");
        std::set<std::string> have = entries(".");
        have.erase(source_name);
        if (have != want)
            fail("a temporary was left behind", name);
        struct stat link {};
        if (::lstat("LINK.WTS", &link) != 0 || !S_ISLNK(link.st_mode))
            fail("the link was replaced, not the file it points at", name);
        if (open_descriptors() != descriptors)
            fail("a descriptor was left open", name);
    }
    return 0;
}

// Saves of each writer onto each name, with no failure and with failures at
// the temporary's creation, the write, the rename and in place.
void fuzz_write_seeds()
{
    const Call none = Call::kinds;
    const auto op = [](uint8_t name, uint8_t writer, Call call, uint8_t error, Call second, uint8_t second_error,
                       uint8_t length) {
        return std::string{static_cast<char>(name),         static_cast<char>(writer), static_cast<char>(call), '\0',
                           static_cast<char>(error),        static_cast<char>(second),
                           static_cast<char>(second_error), static_cast<char>(length)};
    };
    fuzz::save_seed_bytes(op(0, 0, none, 0, none, 0, 1) + op(1, 1, none, 0, none, 0, 250) +
                              op(2, 2, none, 0, none, 0, 3),
                          "clean");
    fuzz::save_seed_bytes(op(0, 0, Call::create, 0, none, 0, 2) + op(1, 1, Call::write, 2, none, 0, 250) +
                              op(2, 2, Call::rename, 7, none, 0, 3) + op(0, 0, Call::setxattr, 6, none, 0, 2),
                          "temporary_failures");
    fuzz::save_seed_bytes(op(3, 0, none, 0, none, 0, 2) + op(4, 1, Call::lock, 2, none, 0, 250) +
                              op(4, 2, Call::pwrite, 2, none, 0, 3) + op(3, 0, Call::ftruncate, 2, none, 0, 0),
                          "second_names");
    fuzz::save_seed_bytes(op(0, 0, Call::create, 5, none, 0, 2) + op(0, 1, Call::create, 6, none, 0, 250) +
                              op(2, 0, Call::rename, 7, none, 0, 0),
                          "in_place");
    fuzz::save_seed_bytes(op(0, 0, Call::create, 5, Call::fallocate, 0, 3) +
                              op(2, 1, Call::create, 5, Call::pwrite, 2, 4) +
                              op(0, 2, Call::create, 6, Call::ftruncate, 2, 0),
                          "in_place_failures");
}
