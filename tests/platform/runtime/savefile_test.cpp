/*
 * Checks SaveFile and TextFile against real files and devices. With SaveFile, a regular file keeps
 * its old bytes until commit succeeds; with TextFile, the in-place and append modes change the
 * file as they go. The tests read the target back through ScratchDir and compare its listing, so a
 * leftover temporary file would show up as an extra entry. A file size limit and /dev/full provoke
 * write errors, which commit must report.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/savefile.hpp"
#include "runtime/textfile.hpp"
#include "support/scratch_dir.hpp"
#include "support/size_limit.hpp"

namespace fs = std::filesystem;

namespace {

using test_support::ScratchDir;

// Drops the file type and keeps the permission, setuid, setgid and sticky bits, so 0100640 becomes
// 0640. If stat fails, the zeroed struct yields 0, which no expected mode here equals.
mode_t mode_of(const std::string& name)
{
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(SaveFile, ReplacesTheOldFileOnlyWhenComplete)
{
    struct Case {
        const char* what;
        std::function<void(rt::SaveFile&)> finish;
        bool committed;
        const char* content;
    };
    const Case cases[] = {
        {"committed", [](rt::SaveFile& f) { EXPECT_TRUE(f.commit()); }, true, "new bytes"},
        {"abandoned", [](rt::SaveFile& f) { f.abandon(); }, false, "old"},
        {"dropped", [](rt::SaveFile&) {}, false, "old"},
        {"failed", [](rt::SaveFile& f) { f.fail(); EXPECT_FALSE(f.commit()); }, false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("a.wts", "old");
        {
            // The inner scope runs the destructor before the checks below; the "dropped" case
            // relies on that alone to discard the new bytes.
            rt::SaveFile f;
            ASSERT_TRUE(f.open(dir.file("a.wts").c_str()));
            EXPECT_TRUE(f.write("new bytes", 9));
            EXPECT_EQ(dir.read("a.wts"), "old") << "nothing reaches the name before the commit";
            c.finish(f);
        }
        EXPECT_EQ(dir.read("a.wts"), c.content);
        // The listing puts a blank after the name, so this string also shows that no second file
        // was left behind.
        EXPECT_EQ(dir.entries(), "a.wts ");
    }
}

TEST(SaveFile, AFullDiskLeavesTheOldFile)
{
    ScratchDir dir;
    dir.write("a.wts", "old weights");
    rt::SaveFile f;
    ASSERT_TRUE(f.open(dir.file("a.wts").c_str()));
    {
        test_support::FileSizeLimit limit(4096);
        const std::string big(64 * 1024, 'x');
        // The result is ignored on purpose: 64 KiB cannot fit under the 4096-byte limit, and
        // commit has to report that whichever call met the error.
        f.write(big.data(), big.size());
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(dir.read("a.wts"), "old weights");
    // f is still alive here, so the failed commit itself must have cleared up, not the destructor.
    EXPECT_EQ(dir.entries(), "a.wts ");
}

TEST(SaveFile, KeepsTheModeAndFollowsLinks)
{
    ScratchDir dir;
    dir.write("real.set", "old");
    ::chmod(dir.file("real.set").c_str(), 0640);
    fs::create_symlink("real.set", dir.file("link.set"));
    rt::SaveFile f;
    ASSERT_TRUE(f.open(dir.file("link.set").c_str()));
    f.write("new", 3);
    ASSERT_TRUE(f.commit());
    // Renaming over the link's own name would have turned it into a regular file and left real.set
    // with its old bytes.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.set")));
    EXPECT_EQ(dir.read("real.set"), "new");
    EXPECT_EQ(mode_of(dir.file("real.set")), 0640u);

    // A new file gets the usual mode for the umask.
    const mode_t mask = ::umask(027);
    // The mask covers both open and commit, and 0666 without 027 leaves 0640. The umask belongs to
    // the whole process, hence the restore after the commit.
    ASSERT_TRUE(f.open(dir.file("fresh.set").c_str()));
    ASSERT_TRUE(f.commit());
    ::umask(mask);
    EXPECT_EQ(mode_of(dir.file("fresh.set")), 0640u);
}

TEST(SaveFile, DevicesAreWrittenDirectly)
{
    rt::SaveFile f;
    ASSERT_TRUE(f.open("/dev/null"));
    f.write("x", 1);
    EXPECT_TRUE(f.commit());
    // On Linux each write to this device fails for lack of space, while opening it succeeds.
    ASSERT_TRUE(f.open("/dev/full"));
    const std::string big(64 * 1024, 'x');
    f.write(big.data(), big.size());
    EXPECT_FALSE(f.commit()) << "the full device's refusal is seen";
    EXPECT_FALSE(f.open("/no/such/dir/a.wts"));
}

TEST(TextFile, EveryWayOfWritingReportsAFailure)
{
    struct Case {
        const char* what;
        rt::TextFile::Mode mode;
    };
    const Case cases[] = {
        {"whole file", rt::TextFile::Mode::write},
        {"in place", rt::TextFile::Mode::write_in_place},
        {"append", rt::TextFile::Mode::append},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::TextFile f;
        ASSERT_TRUE(f.open("/dev/full", c.mode));
        // Short enough to sit in the stream's buffer until the commit.
        f.printf("%d\n", 1);
        EXPECT_FALSE(f.commit());
        // The same object is opened again after a failed commit, so the earlier error must not
        // block the new open.
        ASSERT_TRUE(f.open("/dev/full", c.mode));
        // 10000 lines of at least 12 bytes overrun a usual stream buffer, so the error strikes
        // midway and must be remembered until the commit.
        for (int i = 0; i < 10000; ++i)
            f.puts("0.123456789\n");
        EXPECT_FALSE(f.commit());
    }
}

TEST(TextFile, InPlaceAndAppendWriteAsTheyGo)
{
    ScratchDir dir;
    dir.write("BROOM.DAT", "old log");
    const std::string name = dir.file("BROOM.DAT");
    rt::TextFile f;
    ASSERT_TRUE(f.open(name.c_str(), rt::TextFile::Mode::write_in_place));
    EXPECT_EQ(dir.read("BROOM.DAT"), "") << "emptied at once";
    f.puts("row\n");
    f.close();
    // Each "\n" goes out as "\r\n": the four bytes put become five on disk.
    EXPECT_EQ(dir.read("BROOM.DAT"), "row\r\n") << "kept without a commit";
    ASSERT_TRUE(f.open(name.c_str(), rt::TextFile::Mode::append));
    f.puts("more\n");
    EXPECT_TRUE(f.commit());
    EXPECT_EQ(dir.read("BROOM.DAT"), "row\r\nmore\r\n");
}
