// Whole-file saves where the machine gets in the way: failures to make the
// temporary, directories and owners that forbid a replacement, mount
// points, FIFOs, and temporaries that processes left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"
#include "runtime/textfile.hpp"
#include "support/child_process.hpp"
#include "support/deadline.hpp"
#include "support/scratch_dir.hpp"
#include "support/size_limit.hpp"
#include "support/syscall_faults.hpp"

namespace fs = std::filesystem;
namespace faults = test_support::faults;
using faults::Call;
using test_support::ScratchDir;

namespace {

const std::string old_bytes(90, 'o');
const std::string new_bytes = std::string(4096, 'n') + "end";

struct stat stat_of(const std::string& name)
{
    struct stat st {};
    ::stat(name.c_str(), &st);
    return st;
}

// Saves bytes under name: true when the save committed.
bool save(const std::string& name, const std::string& bytes)
{
    rt::SaveFile f;
    if (!f.open(name.c_str()))
        return false;
    f.write(bytes.data(), bytes.size());
    return f.commit();
}

bool is_root() { return ::geteuid() == 0; }

// A file system mounted for one test, gone with the object.
class Mount {
public:
    Mount(const char* source, const std::string& target, const char* type, unsigned long flags, const char* options)
        : target_(target), ok_(::mount(source, target.c_str(), type, flags, options) == 0)
    {
    }
    ~Mount()
    {
        if (ok_)
            ::umount2(target_.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return ok_; }

private:
    std::string target_;
    bool ok_;
};

// The one temporary of T.WTS in dir, or "".
std::string temporary_in(const ScratchDir& dir)
{
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".T.WTS.", 0) == 0)
            return name;
    }
    return "";
}

// A process that started a save of dir's T.WTS and ended without finishing
// it, leaving its temporary; its name.
std::string left_by_an_ended_process(const ScratchDir& dir)
{
    test_support::in_child([&] {
        auto* f = new rt::SaveFile;  // never destroyed: the process just ends
        if (!f->open(dir.file("T.WTS").c_str()))
            return 1;
        f->write("half", 4);
        ::_exit(0);
    });
    return temporary_in(dir);
}

// The temporary's name with one field of its tag ("~HOSTBOOT-PID-START-RANDOM") replaced.
std::string with_field(const std::string& temp, int field, const std::string& value)
{
    const std::size_t tag = temp.find('~') + 1;
    std::size_t start = tag;
    std::size_t end = tag + 8;
    if (field == 1) {
        start = tag + 8;
        end = tag + 16;
    } else if (field >= 2) {
        start = tag + 16;
        for (int f = 2; f <= field; ++f) {
            start = temp.find('-', start) + 1;
            end = temp.find('-', start);
        }
    }
    return temp.substr(0, start) + value + (end == std::string::npos ? "" : temp.substr(end));
}

}  // namespace

// Saves over a 90-byte T.WTS: failures to make the temporary (a full disk,
// no inodes) left a 4 KB fragment of the new file in its place.
TEST(SaveFailures, NoTemporaryMeansNoSaveAndTheOldFileAsItWas)
{
    struct Case {
        const char* what;
        int error;
        int times;
    };
    const Case cases[] = {
        {"no space or no inodes", ENOSPC, 1},
        {"quota", EDQUOT, 1},
        {"too many open files", EMFILE, 1},
        {"file table full", ENFILE, 1},
        {"an I/O error", EIO, 1},
        {"names that clash every time", EEXIST, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("T.WTS", old_bytes);
        const ino_t inode = stat_of(dir.file("T.WTS")).st_ino;
        {
            faults::Scope scope;
            faults::fail(Call::create, 1, c.error, c.times);
            rt::SaveFile f;
            EXPECT_FALSE(f.open(dir.file("T.WTS").c_str()));
            EXPECT_EQ(errno, c.error);
            faults::fail(Call::create, 1, c.error, c.times);
            rt::TextFile text;
            EXPECT_FALSE(text.open(dir.file("T.WTS").c_str(), rt::TextFile::Mode::write));
        }
        EXPECT_EQ(dir.read("T.WTS"), old_bytes);
        EXPECT_EQ(stat_of(dir.file("T.WTS")).st_ino, inode);
        EXPECT_EQ(dir.entries(), "T.WTS ");
    }
}

TEST(SaveFailures, AFileSystemWithoutFreeInodes)
{
    ScratchDir dir;
    Mount tmpfs("tmpfs", dir.path().string(), "tmpfs", 0, "size=1m,nr_inodes=8");
    if (!tmpfs.ok())
        GTEST_SKIP() << "cannot mount a file system here";
    dir.write("T.WTS", old_bytes);
    for (int n = 0; ::open(dir.file("fill" + std::to_string(n)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644) >= 0; ++n) {
    }
    EXPECT_FALSE(save(dir.file("T.WTS"), new_bytes));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(dir.read("T.WTS"), old_bytes);
}

// Where no temporary can take the file's place (a directory that takes no
// new file; a file that is a mount point, as a container's one-file volume
// is, which rename cannot replace), the file is written in place.
TEST(SaveInPlace, WhereNoTemporaryCanReplaceTheFile)
{
    struct Case {
        const char* what;
        Call call;
        int error;
    };
    const Case cases[] = {
        {"directory without write permission", Call::create, EACCES},
        {"immutable directory", Call::create, EPERM},
        {"mount point", Call::rename, EBUSY},
        {"mount point of another file system", Call::rename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("T.WTS", old_bytes);
        const ino_t inode = stat_of(dir.file("T.WTS")).st_ino;
        {
            faults::Scope scope;
            faults::fail(c.call, 1, c.error);
            EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
        }
        EXPECT_EQ(dir.read("T.WTS"), new_bytes);
        EXPECT_EQ(stat_of(dir.file("T.WTS")).st_ino, inode);
        EXPECT_EQ(dir.entries(), "T.WTS ");
    }
}

TEST(SaveInPlace, ADirectoryThatRefusesNewFiles)
{
    // For real: a directory the saver may not write, a file it may.
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    dir.write("SHORT.WTS", new_bytes + new_bytes);
    ::chmod(dir.file("T.WTS").c_str(), 0666);
    ::chmod(dir.file("SHORT.WTS").c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    const auto saver = [&] {
        return save(dir.file("T.WTS"), new_bytes) && save(dir.file("SHORT.WTS"), "short") &&
                       !save(dir.file("NEW.WTS"), new_bytes)
                   ? 0
                   : 1;
    };
    EXPECT_EQ(is_root() ? test_support::as_user(test_support::nobody, test_support::nogroup, saver) : saver(), 0);
    EXPECT_EQ(dir.read("T.WTS"), new_bytes);
    EXPECT_EQ(dir.read("SHORT.WTS"), "short") << "a shorter file is cut to its new end";
    EXPECT_EQ(dir.entries(), "SHORT.WTS T.WTS ");
}

TEST(SaveInPlace, AWriteThatFailsLeavesTheOldBytes)
{
    struct Case {
        const char* what;
        std::function<void()> arm;
        bool size_limit;
    };
    const Case cases[] = {
        {"no room for the new bytes", [] {}, true},
        {"the write fails", [] { faults::fail(Call::pwrite, 1, EIO); }, false},
        {"the end cannot be cut after the new bytes", [] { faults::fail(Call::ftruncate, 1, EIO); }, false},
        {"no room can be reserved and the write fails",
         [] {
             faults::fail(Call::fallocate, 1, EOPNOTSUPP);
             faults::fail(Call::pwrite, 1, EIO);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("T.WTS", old_bytes);
        {
            faults::Scope scope;
            faults::fail(Call::create, 1, EACCES);  // the directory takes no temporary
            c.arm();
            rt::SaveFile f;
            ASSERT_TRUE(f.open(dir.file("T.WTS").c_str()));
            f.write(new_bytes.data(), new_bytes.size());
            EXPECT_EQ(dir.read("T.WTS"), old_bytes) << "nothing is written before the commit";
            if (c.size_limit) {
                test_support::FileSizeLimit limit(1000);
                EXPECT_FALSE(f.commit());
            } else {
                EXPECT_FALSE(f.commit());
            }
        }
        EXPECT_EQ(dir.read("T.WTS"), old_bytes);
        EXPECT_EQ(dir.entries(), "T.WTS ");
    }
}

// A save replaced a 0444 file and another user's file (then owned by the
// saver), and root's save left a user's 0640 file root:root.
TEST(SaveOwners, ReplacesOnlyWhatTheSaverCouldWriteAndKeepsOwnerGroupAndMode)
{
    using test_support::nobody;
    using test_support::nogroup;
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;
        gid_t saver_group;
        bool saved;
        bool in_place;
        bool needs_root;  // to act as others
    };
    // The saver of the cases that need no one else: root acts as nobody,
    // since root may write a read-only file (and so may replace it).
    const uid_t user = is_root() ? nobody : ::geteuid();
    const gid_t group = is_root() ? nogroup : ::getegid();
    const Case cases[] = {
        {"own read-only file", user, group, 0444, user, group, false, false, false},
        {"another user's file", 0, 0, 0644, nobody, nogroup, false, false, true},
        {"root over a user's file", nobody, nogroup, 0640, 0, 0, true, false, true},
        {"another's file, writable by the saver's group", 0, nogroup, 0664, nobody, nogroup, true, true, true},
        {"root over a read-only file", nobody, nogroup, 0444, 0, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && !is_root())
            continue;
        ScratchDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string name = dir.file("T.WTS");
        dir.write("T.WTS", old_bytes);
        ASSERT_EQ(::chown(name.c_str(), c.owner, c.group), 0);
        ::chmod(name.c_str(), c.mode);
        const ino_t inode = stat_of(name).st_ino;
        const auto saver = [&] { return save(name, new_bytes) ? 0 : 1; };
        const int result = c.saver == ::geteuid() ? saver() : test_support::as_user(c.saver, c.saver_group, saver);
        EXPECT_EQ(result, c.saved ? 0 : 1);
        EXPECT_EQ(dir.read("T.WTS"), c.saved ? new_bytes : old_bytes);
        const struct stat st = stat_of(name);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_ino == inode, !c.saved || c.in_place);
        EXPECT_EQ(dir.entries(), "T.WTS ");
    }
}

TEST(SaveInPlace, ABindMountedFile)
{
    ScratchDir dir;
    dir.write("VOLUME.WTS", old_bytes);
    dir.write("T.WTS", "");
    Mount bind(dir.file("VOLUME.WTS").c_str(), dir.file("T.WTS"), nullptr, MS_BIND, nullptr);
    if (!bind.ok())
        GTEST_SKIP() << "cannot bind-mount here";
    EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
    EXPECT_EQ(dir.read("VOLUME.WTS"), new_bytes);
    EXPECT_EQ(temporary_in(dir), "");
}

// mkfifo P.SET and Open Setup Rec P.SET: the program hung in open.
TEST(SaveFile, FifosAndSocketsAreRefusedWithoutWaiting)
{
    test_support::Deadline deadline;
    ScratchDir dir;
    const std::string fifo = dir.file("P.SET");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socket = dir.file("S.SET");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        const char* what;
        std::function<bool(const char*)> opens;
    };
    const Case cases[] = {
        {"whole-file save", [](const char* n) { return rt::SaveFile().open(n); }},
        {"text save", [](const char* n) { return rt::TextFile().open(n, rt::TextFile::Mode::write); }},
        {"log", [](const char* n) { return rt::TextFile().open(n, rt::TextFile::Mode::write_in_place); }},
        {"append", [](const char* n) { return rt::TextFile().open(n, rt::TextFile::Mode::append); }},
        {"read", [](const char* n) { return rt::TextFile().open(n, rt::TextFile::Mode::read); }},
        {"raw read", [](const char* n) {
             return rt::open_stream(n, rt::Access::read) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.opens(fifo.c_str())) << c.what;
        EXPECT_FALSE(c.opens(socket.c_str())) << c.what;
        // A reader at the other end lets a writer's open through: still refused.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_FALSE(c.opens(fifo.c_str())) << c.what << ", with a reader";
        ::close(reader);
    }
    EXPECT_TRUE(S_ISFIFO(stat_of(fifo).st_mode));
    EXPECT_EQ(dir.entries(), "P.SET S.SET ");
    ::close(sock);
}

TEST(SaveLeftovers, ASaveRemovesTheTemporariesOfProcessesThatNoLongerRun)
{
    const std::string self = [] {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%lx", static_cast<unsigned long>(::getpid()));
        return std::string(pid);
    }();
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> rename;  // the leftover's name made into another's
        bool removed;
    };
    const Case cases[] = {
        {"a process that ended", [](const std::string& t) { return t; }, true},
        // The same process id again (a container's), started at another time.
        {"a process whose id recurs", [&](const std::string& t) { return with_field(with_field(t, 2, self), 3, "1"); },
         true},
        {"an earlier boot of this machine", [](const std::string& t) { return with_field(t, 1, "00000000"); }, true},
        {"another machine", [](const std::string& t) { return with_field(t, 0, "00000000"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("T.WTS", old_bytes);
        const std::string left = left_by_an_ended_process(dir);
        ASSERT_NE(left, "");
        const std::string renamed = c.rename(left);
        ASSERT_EQ(::rename(dir.file(left).c_str(), dir.file(renamed).c_str()), 0);
        EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
        EXPECT_EQ(dir.read("T.WTS"), new_bytes);
        EXPECT_EQ(dir.entries(), c.removed ? "T.WTS " : renamed + " T.WTS ");
    }
}

TEST(SaveLeftovers, TheTemporaryOfASaveStillUnderWayStays)
{
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    int started[2];
    int finish[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        rt::SaveFile f;
        f.open(dir.file("T.WTS").c_str());
        [[maybe_unused]] ssize_t w = ::write(started[1], "s", 1);
        char c;
        [[maybe_unused]] ssize_t r = ::read(finish[0], &c, 1);
        f.write("child", 5);
        ::_exit(f.commit() ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(started[0], &c, 1), 1);
    const std::string theirs = temporary_in(dir);
    ASSERT_NE(theirs, "");
    EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
    EXPECT_EQ(dir.entries(), theirs + " T.WTS ");
    ASSERT_EQ(::write(finish[1], "f", 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "their save went through";
    EXPECT_EQ(dir.read("T.WTS"), "child");
    for (int fd : {started[0], started[1], finish[0], finish[1]})
        ::close(fd);
}

// Leftovers of an earlier process with our own id could once use up the
// temporary names and push a save in place.
TEST(SaveLeftovers, NoLeftoverNamesPushASaveInPlace)
{
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    const std::string pid = std::to_string(::getpid());
    for (int n = 0; n < 150; ++n)
        dir.write(".T.WTS." + pid + "-" + std::to_string(n), "left");
    const ino_t inode = stat_of(dir.file("T.WTS")).st_ino;
    EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
    EXPECT_NE(stat_of(dir.file("T.WTS")).st_ino, inode) << "replaced whole, not written in place";
}

TEST(SaveFile, ASignalHandlerRemovesTheTemporaryOfASaveUnderWay)
{
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    rt::SaveFile f;
    ASSERT_TRUE(f.open(dir.file("T.WTS").c_str()));
    f.write(new_bytes.data(), new_bytes.size());
    ASSERT_NE(temporary_in(dir), "");
    rt::remove_unfinished_saves();
    EXPECT_EQ(dir.entries(), "T.WTS ");
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(dir.read("T.WTS"), old_bytes);
}
