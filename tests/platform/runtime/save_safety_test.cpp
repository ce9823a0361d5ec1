// Whole-file saves where the machine gets in the way: failures to make the
// temporary, directories and owners that forbid a replacement, mount
// points, FIFOs, and temporaries that processes left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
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

// The temporary's name with one field of its tag
// ("~HOSTBOOT-PIDNS-PID-START-RANDOM": 0 host, 1 boot, 2 PID namespace,
// 3 PID, 4 start, 5 random) replaced.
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

// Every extended attribute of a file, by name.
std::map<std::string, std::string> attributes_of(const std::string& name)
{
    std::map<std::string, std::string> all;
    char names[4096];
    const ssize_t n = ::listxattr(name.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[1024];
        const ssize_t size = ::getxattr(name.c_str(), names + at, value, sizeof value);
        all[names + at] = size < 0 ? "(unreadable)" : std::string(value, static_cast<std::size_t>(size));
    }
    return all;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_access or
// system.posix_acl_default.
struct AclEntry {
    std::uint16_t tag;  // 1 owner, 2 named user, 4 owning group, 8 named group, 0x10 mask, 0x20 others
    std::uint16_t permissions;
    std::uint32_t id = 0xffffffff;  // for named entries
};
std::string acl(std::initializer_list<AclEntry> entries)
{
    std::string bytes;
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    put(2, 4);  // version
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return bytes;
}

// u::rw,u:65534:rw,g::r,m::rw,o::-
const std::string named_user_acl = acl({{1, 6}, {2, 6, 65534}, {4, 4}, {0x10, 6}, {0x20, 0}});

bool set_attribute(const std::string& name, const char* attribute, const std::string& value)
{
    return ::setxattr(name.c_str(), attribute, value.data(), value.size(), 0) == 0;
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
        {"the file cannot be locked", [] { faults::fail(Call::lock, 1, ENOLCK); }, false},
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

// A save deleted the temporary of a program still writing it in a PID
// namespace of its own, or on a second machine of the same host name.
TEST(SaveLeftovers, ASaveRemovesOnlyTheTemporariesWhoseWritersCanNoLongerWriteThem)
{
    const std::string self = [] {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%lx", static_cast<unsigned long>(::getpid()));
        return std::string(pid);
    }();
    const timespec long_ago[2] = {{1000, 0}, {1000, 0}};  // 1970, before any boot of this machine
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> rename;  // the leftover's name made into another's
        bool before_this_boot;                                  // last changed then
        bool removed;
    };
    const Case cases[] = {
        {"a process that ended", [](const std::string& t) { return t; }, false, true},
        // The same process id again (a container's), started at another time.
        {"a process whose id recurs", [&](const std::string& t) { return with_field(with_field(t, 3, self), 4, "1"); },
         false, true},
        {"another PID namespace", [](const std::string& t) { return with_field(t, 2, "1"); }, false, false},
        {"an earlier boot of this machine", [](const std::string& t) { return with_field(t, 1, "00000000"); }, true,
         true},
        {"another boot, changed since this one began (a second machine of this name)",
         [](const std::string& t) { return with_field(t, 1, "00000000"); }, false, false},
        {"another machine", [](const std::string& t) { return with_field(t, 0, "00000000"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("T.WTS", old_bytes);
        const std::string left = left_by_an_ended_process(dir);
        ASSERT_NE(left, "");
        const std::string renamed = c.rename(left);
        ASSERT_EQ(::rename(dir.file(left).c_str(), dir.file(renamed).c_str()), 0);
        if (c.before_this_boot) {
            ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(renamed).c_str(), long_ago, 0), 0);
        }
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

// ln W.SET other/LINK.SET: a save put a new file in W.SET's place, and
// LINK.SET kept the old record without a word.
TEST(SaveInPlace, AFileWithASecondNameChangesUnderBothNames)
{
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    fs::create_directory(dir.file("other"));
    const std::string second = dir.file("other/LINK.WTS");
    ASSERT_EQ(::link(dir.file("T.WTS").c_str(), second.c_str()), 0);
    const ino_t inode = stat_of(dir.file("T.WTS")).st_ino;
    EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes));
    EXPECT_EQ(dir.read("T.WTS"), new_bytes);
    EXPECT_EQ(dir.read("other/LINK.WTS"), new_bytes);
    EXPECT_TRUE(save(second, "short"));
    EXPECT_EQ(dir.read("T.WTS"), "short");
    EXPECT_EQ(stat_of(dir.file("T.WTS")).st_ino, inode);
    EXPECT_EQ(stat_of(second).st_nlink, 2u);
    EXPECT_EQ(dir.entries(), "T.WTS other ");
}

// Two Save Weights as... onto one bind-mounted file at once (the first
// held back in its write) left the second's bytes followed by NULs, and
// both said "Weights Saved".
TEST(SaveInPlace, AWriteInPlaceWaitsForAnotherOnTheSameFileOrGivesUp)
{
    using Clock = std::chrono::steady_clock;
    ScratchDir dir;
    dir.write("T.WTS", old_bytes);
    ASSERT_EQ(::link(dir.file("T.WTS").c_str(), dir.file("HARD.WTS").c_str()), 0);  // written in place
    // Another write in place under way holds the same kind of lock.
    const int other = ::open(dir.file("T.WTS").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);

    auto start = Clock::now();
    EXPECT_FALSE(save(dir.file("T.WTS"), new_bytes)) << "one that does not end is not waited for";
    const auto gave_up = Clock::now() - start;
    EXPECT_GE(gave_up, std::chrono::seconds(1));
    EXPECT_LT(gave_up, std::chrono::seconds(10));
    EXPECT_EQ(dir.read("T.WTS"), old_bytes);

    start = Clock::now();
    std::thread ends([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(other);
    });
    EXPECT_TRUE(save(dir.file("T.WTS"), new_bytes)) << "one that ends is waited for";
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    ends.join();
    EXPECT_EQ(dir.read("HARD.WTS"), new_bytes);
}

// Root's save over ACL.SET (0660, an ACL naming user 65534, an attribute
// user.origin) left a plain 0660 file: its group gained write, the named
// user lost access.
TEST(SaveAttributes, TheNewFileHasTheOldOnesAttributesAndNoOthers)
{
    struct Case {
        const char* what;
        bool old_file_has_them;  // the ACL and user.origin
        bool folder_default_acl;  // which a new file would take
        Call fails;               // Call::kinds: none
        bool in_place;
    };
    const Case cases[] = {
        {"an access ACL and a user attribute", true, false, Call::kinds, false},
        {"a folder's default ACL the old file lacks", false, true, Call::kinds, false},
        {"an attribute the new file cannot be given", true, false, Call::setxattr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string name = dir.file("ACL.SET");
        dir.write("ACL.SET", old_bytes);
        ::chmod(name.c_str(), 0660);
        if (c.old_file_has_them &&
            (!set_attribute(name, "system.posix_acl_access", named_user_acl) ||
             !set_attribute(name, "user.origin", "lab")))
            GTEST_SKIP() << "no ACLs or user attributes here";
        if (c.folder_default_acl &&
            !set_attribute(dir.path().string(), "system.posix_acl_default",
                           acl({{1, 6}, {2, 4, 65534}, {4, 4}, {0x10, 6}, {0x20, 4}})))
            GTEST_SKIP() << "no default ACLs here";
        const auto before = attributes_of(name);
        const struct stat old = stat_of(name);
        {
            faults::Scope scope;
            if (c.fails != Call::kinds)
                faults::fail(c.fails, 1, EPERM);
            EXPECT_TRUE(save(name, new_bytes));
        }
        EXPECT_EQ(dir.read("ACL.SET"), new_bytes);
        EXPECT_EQ(attributes_of(name), before);
        EXPECT_EQ(stat_of(name).st_mode, old.st_mode);
        EXPECT_EQ(stat_of(name).st_ino == old.st_ino, c.in_place);
        EXPECT_EQ(dir.entries(), "ACL.SET ");
    }
}

// A folder renamed during a save kept the temporary, and the save failed.
TEST(SaveFile, AFolderRenamedDuringASaveStillGetsItAndKeepsNoTemporary)
{
    struct Case {
        const char* what;
        std::function<bool(rt::SaveFile&)> end;
        bool saved;
    };
    const Case cases[] = {
        {"committed", [](rt::SaveFile& f) { return f.commit(); }, true},
        {"abandoned", [](rt::SaveFile& f) { f.abandon(); return false; }, false},
        {"ended by a signal", [](rt::SaveFile& f) { rt::remove_unfinished_saves(); return f.commit(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        fs::create_directory(dir.file("sub"));
        dir.write("sub/T.WTS", old_bytes);
        rt::SaveFile f;
        ASSERT_TRUE(f.open(dir.file("sub/T.WTS").c_str()));
        f.write(new_bytes.data(), new_bytes.size());
        ASSERT_EQ(::rename(dir.file("sub").c_str(), dir.file("moved").c_str()), 0);
        EXPECT_EQ(c.end(f), c.saved);
        EXPECT_EQ(dir.read("moved/T.WTS"), c.saved ? new_bytes : old_bytes);
        EXPECT_EQ(dir.entries(), "moved ");
        EXPECT_EQ(fs::directory_iterator(dir.file("moved"))->path().filename(), "T.WTS");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("moved")), fs::directory_iterator()), 1);
    }
}

// In a sticky folder that anyone may write, root's save through links that
// another user planted there (W.SET -> rootonly/IMPORTANT.SET, D.SET ->
// rootonly/CREATED.SET) rewrote the one file and made the other.
TEST(SaveLinks, AreFollowedOnlyWhereTheKernelsProtectedSymlinksRuleWould)
{
    if (!is_root())
        GTEST_SKIP() << "links of another owner need root";
    using test_support::nobody;
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder anyone may write", 01777, 0, nobody, false},
        {"the saver's own link there", 01777, 0, 0, true},
        {"a link of the folder's owner", 01777, nobody, nobody, true},
        {"another user's link in a folder that is not sticky", 0777, 0, nobody, true},
        {"another user's link in a sticky folder only its owner may write", 01755, 0, nobody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const std::string shared = dir.file("shared");
        fs::create_directory(shared);
        fs::create_directory(shared + "/rootonly");
        ::chmod((shared + "/rootonly").c_str(), 0700);
        dir.write("shared/rootonly/IMPORTANT.SET", old_bytes);
        for (const char* link : {"W.SET", "D.SET"}) {
            const std::string to = std::string("rootonly/") + (link[0] == 'W' ? "IMPORTANT.SET" : "CREATED.SET");
            ASSERT_EQ(::symlink(to.c_str(), (shared + "/" + link).c_str()), 0);
            ASSERT_EQ(::lchown((shared + "/" + link).c_str(), c.link_owner, c.link_owner), 0);
        }
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);

        EXPECT_EQ(save(shared + "/W.SET", new_bytes), c.followed);
        EXPECT_EQ(dir.read("shared/rootonly/IMPORTANT.SET"), c.followed ? new_bytes : old_bytes);
        EXPECT_EQ(save(shared + "/D.SET", new_bytes), c.followed);
        EXPECT_EQ(fs::exists(shared + "/rootonly/CREATED.SET"), c.followed);
        EXPECT_TRUE(fs::is_symlink(shared + "/W.SET"));
        EXPECT_TRUE(fs::is_symlink(shared + "/D.SET"));
    }
}
