/*
 * Checks the two conversions between a name as the screen shows it, in code page 437, and as the
 * file system holds it, in UTF-8. The table cases run both conversions without touching files,
 * while the later tests plant files in a scratch directory, because fs_name looks at what exists
 * before it picks a form. A component found on disk under the given bytes keeps them unless its
 * UTF-8 form exists too; otherwise it becomes UTF-8. The last test sends the same kinds of names
 * through file_info, open_stream and TextFile and tells by size which file was reached.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/fsname.hpp"
#include "runtime/openfile.hpp"
#include "runtime/textfile.hpp"
#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::ScratchDir;

// Names whose every component has a code page 437 form: the screen form and
// the file-system form (UTF-8) of the same name.
struct Pair {
    const char* what;
    std::string screen;
    std::string utf8;
};
// Some literals are split, as in "\xe1" "e.SET", because a hex escape takes every hex digit that
// follows: unsplit, the letter e would become part of the escape.
const Pair pairs[] = {
    {"ASCII", "DATA.TRN", "DATA.TRN"},
    {"ASCII path with a space", "/tmp/my dir/x.SET", "/tmp/my dir/x.SET"},
    {"control byte stays", "a\x01.SET", "a\x01.SET"},
    {"German letters", "Gr\x94\xe1" "e.SET", "Gr\xc3\xb6\xc3\x9f" "e.SET"},
    {"capital umlaut", "\x9a" "bung.SET", "\xc3\x9c" "bung.SET"},
    {"box drawing", "\xc9\xcd\xbb\xc3\xb3", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x94\x9c\xe2\x94\x82"},
    {"shades and Greek", "\xb0\xb1\xe0\xe3", "\xe2\x96\x91\xe2\x96\x92\xce\xb1\xcf\x80"},
    {"no-break space, the last code", "a\xff" "b", "a\xc2\xa0" "b"},
    {"every component", "/tmp/\x8e/r\x82sum\x82/\x9b.SET",
     "/tmp/\xc3\x84/r\xc3\xa9sum\xc3\xa9/\xc2\xa2.SET"},
    {"slashes kept", "//a\x82//b/", "//a\xc3\xa9//b/"},
};

TEST(FileNames, CodePage437AndUtf8BothWays)
{
    for (const Pair& p : pairs) {
        EXPECT_EQ(rt::screen_name(p.utf8.c_str()), p.screen) << p.what;
        // No such file: the UTF-8 form, as for a file about to be created.
        EXPECT_EQ(rt::fs_name(p.screen.c_str()), p.utf8) << p.what;
    }
    // A null name gives an empty string in both directions, so a caller gets a string to use
    // either way.
    EXPECT_EQ(rt::fs_name(nullptr), "");
    EXPECT_EQ(rt::screen_name(nullptr), "");
}

TEST(FileNames, EveryUpperCodeRoundTrips)
{
    // The counter is an int because an 8-bit one could never reach 0x100 and the loop would not
    // end.
    for (int c = 0x80; c < 0x100; ++c) {
        const std::string screen(1, static_cast<char>(c));
        const std::string utf8 = rt::fs_name(screen.c_str());
        // Equality here would mean that the byte was passed through: UTF-8 needs at least two
        // bytes for any character above 0x7f, so a converted name cannot equal its one-byte screen
        // form.
        EXPECT_NE(utf8, screen) << c;
        EXPECT_EQ(rt::screen_name(utf8.c_str()), screen) << c;
    }
}

TEST(FileNames, ComponentsWithNoCodePage437FormKeepTheirBytes)
{
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string name;
    };
    // A component is converted whole or not at all. In the last case the valid pair c3 9c could
    // become 9a, but the ff after it has no reading as UTF-8, so all three bytes stay. The smiley
    // must stay as well: byte 1 passes through fs_name unchanged, so a smiley shown as code 1
    // could not be turned back.
    const Case cases[] = {
        {"not UTF-8", "\xff" "raw.SET"},
        {"lone lead byte", "a\xc3"},
        {"overlong slash", "\xc0\xaf" "x"},
        {"overlong letter", "\xc1\x81"},
        {"surrogate", "\xed\xa0\x80"},
        {"euro sign, not in the code page", "\xe2\x82\xac.SET"},
        {"smiley: code 1 of the screen, not of a name", "\xe2\x98\xba"},
        {"four-byte character", "\xf0\x9f\x98\x80"},
        {"one bad byte taints its component", "\xc3\x9c\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::screen_name(c.name.c_str()), c.name) << c.what;
        // The file has to exist before the way back is tried. Without it fs_name would read the
        // bytes as code page 437 and give "\xff" "raw.SET" as "\xc2\xa0" "raw.SET", which names
        // another file.
        dir.write(c.name, "x");
        const std::string full = dir.file(c.name);
        EXPECT_EQ(rt::fs_name(rt::screen_name(full.c_str()).c_str()), full) << c.what;
    }
    // Only the component without a form keeps its bytes.
    fs::create_directories(dir.path() / "\xc3\xa9t\xc3\xa9");
    dir.write("\xc3\xa9t\xc3\xa9/\xff.SET", "y");
    const std::string path = dir.file("\xc3\xa9t\xc3\xa9/\xff.SET");
    // The scratch directory's own path goes through screen_name too, so the expected text holds
    // whatever that path contains. After it, each c3 a9 becomes 82, while ff stays as it is.
    const std::string shown = rt::screen_name(dir.path().c_str()) + "/\x82t\x82/\xff.SET";
    EXPECT_EQ(rt::screen_name(path.c_str()), shown);
    // Both rules work within one path: the directory is found in its UTF-8 form, the file in it by
    // its raw bytes.
    EXPECT_EQ(rt::fs_name(shown.c_str()), path);
}

TEST(FileNames, FilesNamedInCodePage437StillOpen)
{
    ScratchDir dir;
    fs::create_directories(dir.path() / "\x8e");     // Ä, as code page 437
    dir.write("\x8e/\xc3\xb6.SET", "utf-8 inside");  // ö, as UTF-8
    dir.write("\x94l.SET", "cp437");                 // öl, as code page 437
    dir.write("\x81" "ber.SET", "cp437");            // über, both forms
    dir.write("\xc3\xbc" "ber.SET", "utf-8");
    struct Case {
        const char* what;
        std::string screen;
        std::string fs;
    };
    // Each component is settled on its own, inside the directory already settled before it. In the
    // last case 8e exists as that byte and is kept, then 94.SET is not found within it and becomes
    // c3 b6.
    const Case cases[] = {
        {"only the old bytes exist", dir.file("\x94l.SET"), dir.file("\x94l.SET")},
        {"both exist: the UTF-8 one", dir.file("\x81" "ber.SET"), dir.file("\xc3\xbc" "ber.SET")},
        {"neither exists: UTF-8", dir.file("\x84.SET"), dir.file("\xc3\xa4.SET")},
        {"old directory, new file", dir.file("\x8e/\x94.SET"), dir.file("\x8e/\xc3\xb6.SET")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::fs_name(c.screen.c_str()), c.fs) << c.what;

    // Relative names too, against the current directory: the scratch one.
    EXPECT_EQ(rt::fs_name("\x94l.SET"), "\x94l.SET");
    // The result stays relative: only the component that changes form is rewritten, and no
    // directory is put in front.
    EXPECT_EQ(rt::fs_name("\x8e/\x94.SET"), "\x8e/\xc3\xb6.SET");
}

// The run-time's openers and text streams take screen names.
TEST(FileNames, OpenersAndTextStreamsConvert)
{
    ScratchDir dir;
    dir.write("Gr\xc3\xb6\xc3\x9f" "e.TRN", std::string(12, 'x'));  // Größe.TRN
    dir.write("\x9a" "bung.TRN", std::string(7, 'y'));              // Übung.TRN, as code page 437
    struct Case {
        const char* what;
        std::string name;
        bool found;
        int32_t size;
    };
    // The sizes differ, 12 and 7, so a match shows which file was reached. The wildcard name would
    // fit the 12-byte file if it were expanded, which is why it must not be found.
    const Case cases[] = {
        {"typed in code page 437", dir.file("Gr\x94\xe1" "e.TRN"), true, 12},
        {"the bytes on disk, taken as they are", dir.file("Gr\xc3\xb6\xc3\x9f" "e.TRN"), true, 12},
        {"old code page 437 file", dir.file("\x9a" "bung.TRN"), true, 7},
        {"a wildcard is no pattern", dir.file("Gr\x94?e.*"), false, 0},
    };
    for (const Case& c : cases) {
        rt::FileInfo info;
        EXPECT_EQ(rt::file_info(c.name.c_str(), &info), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(info.size, c.size) << c.what;
        }
        const rt::Stream f = rt::open_stream(c.name.c_str(), rt::Access::read, &info);
        EXPECT_EQ(f != nullptr, c.found) << c.what;
        if (f) {
            EXPECT_EQ(info.size, c.size) << c.what;
        }
    }

    rt::TextFile in;
    ASSERT_TRUE(in.open(dir.file("Gr\x94\xe1" "e.TRN").c_str(), rt::TextFile::Mode::read));
    char buf[32];
    ASSERT_NE(in.gets(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), std::string(12, 'x'));
    {
        // The inner scope ends the log before the size is taken, so the appended byte has reached
        // the file by then.
        rt::TextFile log;
        ASSERT_TRUE(log.open(dir.file("Gr\x94\xe1" "e.TRN").c_str(), rt::TextFile::Mode::append));
        log.puts("z");
    }
    // The size is read under the UTF-8 name: 12 bytes plus the one "z", with no line end added,
    // make 13. An append that had created a second file under the code page 437 bytes would leave
    // 12 here.
    EXPECT_EQ(fs::file_size(dir.file("Gr\xc3\xb6\xc3\x9f" "e.TRN")), 13u);
}

}  // namespace
