/*
 * Runs the text-file helpers and fcopy() on real files in a scratch directory, which is the
 * current one while a test runs, so bare names resolve inside it. Tests that expect messages open
 * a headless session, script the keys a wait should take, and read the screen back with row().
 * After such a call pending() must be 0, which shows that the helper took the key. The failure
 * tests also compare the count of open descriptors before and after, or check that the destination
 * kept its old bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/headless.hpp"
#include "util/files.hpp"
#include "support/child_process.hpp"
#include "support/deadline.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace {

using test_support::row;
using test_support::ScratchDir;

// Counts the entries of /proc/self/fd. The iteration holds a descriptor of its own and counts it
// too, so a single result means little; compare two calls.
std::size_t open_descriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(Files, InputFileOpensAtItsStartAndReportsItsSize)
{
    ScratchDir dir;
    // The first line takes 12 bytes with its line end and 1222 more follow, 1234 in all.
    std::string text = "first line\r\n";
    text += std::string(1234 - text.size(), 'x');
    dir.write("data.trn", text);
    con::HeadlessSession s;
    rt::TextFile f;
    // The size is that of the bytes on disk, carriage return included, although gets() below hands
    // the line over with a bare newline.
    EXPECT_EQ(open_input_text_file(f, "data.trn"), 1234);
    ASSERT_TRUE(f.is_open());
    char line[40];
    ASSERT_NE(f.gets(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "first line\n");
    EXPECT_EQ(row(1), "");
}

// A result of 0 stands both for a failure and for an empty file; only the screen tells them apart.
// The message for a blank name comes on row 3, that for a file that cannot be opened on row 9.
TEST(Files, InputFileFailuresReturnZeroWithNoStreamOpen)
{
    struct Case {
        const char* what;
        const char* name;
        int message_row;  // 0: nothing shown
        const char* message;
        bool waits;
    };
    const Case cases[] = {
        {"no name", nullptr, 3, "Input file name is blank.", true},
        {"empty name", "", 3, "Input file name is blank.", true},
        {"missing", "absent.trn", 9, "Problem opening input file absent.trn.", true},
        {"directory", "sub", 9, "Problem opening input file sub.", true},
        {"wildcard", "*.trn", 9, "Problem opening input file *.trn.", true},
        {"empty file", "empty.trn", 0, "", false},
        {"FIFO", "p.trn", 9, "Problem opening input file p.trn.", true},
        {"device", "/dev/zero", 9, "Problem opening input file /dev/zero.", true},
    };
    test_support::Deadline deadline;  // an open of the FIFO would wait for a writer
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("data.trn", "1 2\r\n");
        dir.write("empty.trn", "");
        ::mkfifo("p.trn", 0644);
        std::filesystem::create_directory(dir.file("sub"));
        con::HeadlessSession s;
        // The key is scripted only where a wait is expected. The check of pending() below then
        // shows that it was taken.
        if (c.waits)
            s->keys("x");
        rt::TextFile f;
        // Counted after the directory and the session exist, so that only a descriptor left behind
        // by the open can change the number.
        const std::size_t descriptors = open_descriptors();
        EXPECT_EQ(open_input_text_file(f, c.name), 0);
        EXPECT_FALSE(f.is_open());
        EXPECT_EQ(open_descriptors(), descriptors);
        EXPECT_EQ(s->pending(), 0u);
        // The empty file must leave the whole screen blank, not just the message rows.
        if (c.message_row == 0) {
            for (int r = 1; r <= con::screen_rows; ++r)
                EXPECT_EQ(row(r), "");
        } else {
            EXPECT_EQ(row(c.message_row), c.message);
        }
        if (c.message_row == 9) {
            EXPECT_EQ(row(10), "Hit key to continue:");
        }
    }
}

// With a training file literally named T?.TRN beside TA.TRN, the size came
// from TA.TRN and the items were counted by it.
TEST(Files, AWildcardInATypedNameIsPartOfTheName)
{
    ScratchDir dir;
    // The sizes, 20 and 2, tell which of the two files was opened: a name expanded as a pattern
    // could give 2.
    dir.write("T?.TRN", std::string(20, 't'));
    dir.write("TA.TRN", "aa");
    con::HeadlessSession s;
    rt::TextFile f;
    EXPECT_EQ(open_input_text_file(f, "T?.TRN"), 20);
    char line[40];
    ASSERT_NE(f.gets(line, sizeof line), nullptr);
    EXPECT_EQ(std::string(line), std::string(20, 't'));
    EXPECT_EQ(fcopy("T?.TRN", "COPY.TRN"), 0);
    EXPECT_EQ(dir.read("COPY.TRN"), std::string(20, 't'));
}

TEST(Files, OutputFileIsCreatedOrReported)
{
    ScratchDir dir;
    con::HeadlessSession s;
    rt::TextFile f;
    ASSERT_EQ(open_output_text_file(f, "out.wts"), 1);
    f.printf("1\n");
    // The newline printed above reaches the disk as a carriage return and a newline, three bytes
    // in all.
    ASSERT_EQ(close_output_text_file(f, "out.wts"), 1);
    EXPECT_EQ(dir.read("out.wts"), "1\r\n");

    // A blank name is reported without waiting: the script holds no key.
    EXPECT_EQ(open_output_text_file(f, ""), 0);
    EXPECT_EQ(row(3), "Output file name is blank.");

    s->keys("q");
    EXPECT_EQ(open_output_text_file(f, "no/such/out.wts"), 0);
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(row(9), "Problem opening output file no/such/out.wts.");
    EXPECT_EQ(s->pending(), 0u);
}

TEST(Files, ErrorMessageReturnsTheKey)
{
    con::HeadlessSession s;
    s->keys("Z");
    // Text left on row 1 shows that the message clears the screen first: row 1 must be blank
    // afterwards.
    con::printf("old text");
    EXPECT_EQ(file_error_message("W.DAT", "output"), 'Z');
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(9), "Problem opening output file W.DAT.");
    // The prompt on row 10 has 20 characters, so column 22 leaves one blank cell between it and
    // the cursor.
    EXPECT_EQ(con::where_x(), 22);
    EXPECT_EQ(con::where_y(), 10);
}

TEST(Files, CopyReproducesTheSource)
{
    struct Case {
        const char* what;
        std::size_t size;
    };
    // The sizes cover a copy that ends with a partial block, one that ends exactly on a block
    // boundary and one with nothing to copy. The destination starts longer than each of them, so a
    // tail left over would show.
    const Case cases[] = {{"blocks and bytes", 450}, {"whole blocks", 400}, {"empty", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string bytes;
        // Since 7 and 256 share no factor, each run of 256 bytes holds every byte value once,
        // zero, newline and carriage return among them. A copy that translated line ends or
        // stopped at a zero would differ.
        for (std::size_t k = 0; k < c.size; ++k)
            bytes.push_back(static_cast<char>(k * 7 % 256));
        dir.write("src.wts", bytes);
        dir.write("dst.wts", std::string(900, 'o'));  // truncated by the copy
        EXPECT_EQ(fcopy("src.wts", "dst.wts"), 0);
        EXPECT_EQ(dir.read("dst.wts"), bytes);
    }
}

// Names come typed in code page 437; the files on disk carry UTF-8 names.
TEST(Files, InputFileAndCopySourceTakeCodePage437Names)
{
    ScratchDir dir;
    // The literal is split because the b of the name is a hex digit and would otherwise be read as
    // part of the escape before it.
    dir.write("\xc3\x9c" "bung.trn", "one\r\n");  // Übung.trn
    con::HeadlessSession s;
    rt::TextFile f;
    EXPECT_EQ(open_input_text_file(f, "\x9a" "bung.trn"), 5);
    EXPECT_TRUE(f.is_open());
    EXPECT_EQ(fcopy("\x9a" "bung.trn", "copy.trn"), 0);
    EXPECT_EQ(dir.read("copy.trn"), "one\r\n");
}

TEST(Files, CopyFailuresLeaveNothingOpen)
{
    ScratchDir dir;
    dir.write("src.wts", std::string(450, 'a'));
    const std::size_t descriptors = open_descriptors();
    // The result names the side that failed: -1 for the source, -2 for the destination. With no
    // source, the destination must not even be created.
    EXPECT_EQ(fcopy("absent.wts", "dst.wts"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dst.wts")));
    EXPECT_EQ(fcopy("src.wts", "no/such/dst.wts"), -2);
    // Regression: a destination that cannot take the bytes was reported as copied.
    EXPECT_EQ(fcopy("src.wts", "/dev/full"), -2);
    EXPECT_EQ(open_descriptors(), descriptors);
}

// /dev/zero as Output Wts File Name replaced the destination with an empty
// file and said "Weights Saved".
TEST(Files, ACopyFromWhatIsNoOrdinaryFileChangesNothing)
{
    // Opening a FIFO can wait for ever for the other end, and /dev/zero never comes to an end.
    test_support::Deadline deadline;
    ScratchDir dir;
    dir.write("dst.wts", "old weights");
    ::mkfifo("p.wts", 0644);
    std::filesystem::create_directory("sub.wts");
    // All three sources meet the same destination, so the old text must survive each attempt in
    // turn.
    for (const char* source : {"/dev/zero", "p.wts", "sub.wts"}) {
        EXPECT_EQ(fcopy(source, "dst.wts"), -1) << source;
        EXPECT_EQ(dir.read("dst.wts"), "old weights") << source;
    }
    EXPECT_EQ(fcopy("dst.wts", "p.wts"), -2) << "nor is anything written into a FIFO";
}

// With /proc/self/status as Out Wts File Name, Save Weights as... emptied
// the destination and said "Weights Saved": the copy took the size the
// file reports, 0.
TEST(Files, ACopyReadsItsSourceToTheEndWhateverSizeItReports)
{
    ScratchDir dir;
    dir.write("dst.wts", "old weights");
    EXPECT_EQ(fcopy("/proc/self/status", "dst.wts"), 0);
    const std::string copy = dir.read("dst.wts");
    // The contents of this file can change from one read to the next, so only fixed field names
    // are compared. The Pid line, well below the first, shows that the copy went on past the
    // start.
    EXPECT_EQ(copy.rfind("Name:", 0), 0u) << copy;
    EXPECT_NE(copy.find("\nPid:"), std::string::npos) << copy;
}

// In a directory that takes no temporary, Save Wts As onto the Output Wts
// File's own name emptied it.
TEST(Files, ACopyOntoItsOwnSourceWritesNothing)
{
    ScratchDir dir;
    const std::string weights(450, 'w');
    dir.write("src.wts", weights);
    // Two more names for the same file: a symbolic link, and a hard link that shares its inode.
    // Comparing names alone would recognise neither.
    std::filesystem::create_symlink("src.wts", dir.file("link.wts"));
    ASSERT_EQ(::link(dir.file("src.wts").c_str(), dir.file("hard.wts").c_str()), 0);
    ::chmod(dir.file("src.wts").c_str(), 0666);
    ::chmod(".", 0555);
    // By now anyone may write the source (0666), but its directory takes no new names (0555). A
    // copy could then only write over the file in place, which the times and inode taken here
    // would reveal.
    struct stat before {};
    ::stat("src.wts", &before);
    // Returns 0 only when all three copies report success, so the one number serves for a direct
    // call and for a run through as_user().
    const auto copies = [&] {
        for (const char* name : {"src.wts", "link.wts", "hard.wts"})
            if (fcopy(dir.file("src.wts").c_str(), dir.file(name).c_str()) != 0)
                return 1;
        return 0;
    };
    // Root may write any directory: the copies run as someone who may not.
    EXPECT_EQ(::geteuid() == 0 ? test_support::as_user(test_support::nobody, test_support::nogroup, copies) : copies(), 0);
    ::chmod(".", 0755);
    EXPECT_EQ(dir.read("src.wts"), weights);
    struct stat after {};
    ::stat("src.wts", &after);
    // Writing in place would move the modification time, and putting a new file under the name
    // would change the inode.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "not even written in place";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.wts")));
}

}  // namespace
