// ./run around the build: who may build, when a build that is there runs.
// A user who did not own the checkout's build got "tee: build/release.log:
// Permission denied" and "The build of glyphnet failed", and nothing ran.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.hpp"
#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

// A checkout of ./run and its scripts around a project of one target,
// glyphnet, whose program only says that it started: ./run's own work
// without the real build.
class Checkout {
public:
    Checkout()
    {
        fs::create_directory(src());
        fs::copy_file(fs::path(LMW_SOURCE_DIR) / "run", src() / "run");
        fs::copy(fs::path(LMW_SOURCE_DIR) / "scripts", src() / "scripts");
        std::ofstream(src() / "program.sh") << "#!/bin/sh\necho started $(basename $0)\n";
        fs::permissions(src() / "program.sh", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
        std::ofstream(src() / "CMakeLists.txt")
            << "cmake_minimum_required(VERSION 3.20)\n"
               "project(one NONE)\n"
               "add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glyphnet/glyphnet\n"
               "  COMMAND mkdir -p glyphnet && cp ${CMAKE_SOURCE_DIR}/program.sh glyphnet/glyphnet\n"
               "  DEPENDS ${CMAKE_SOURCE_DIR}/program.sh)\n"
               "add_custom_target(glyphnet ALL DEPENDS ${CMAKE_BINARY_DIR}/glyphnet/glyphnet)\n";
        // Others may read and run it, not write it.
        fs::permissions(dir_.path(), fs::perms::group_exec | fs::perms::others_exec | fs::perms::others_read,
                        fs::perm_options::add);
    }

    fs::path src() const { return dir_.path() / "src"; }

    // ./run glyphnet as the user given; its exit code, and in *out what it
    // wrote on either stream.
    int run(uid_t uid, gid_t gid, std::string* out) const
    {
        const std::string log = (dir_.path() / "out").string();
        const int fd = ::open(log.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string script = (src() / "run").string();
        const int code = test_support::in_child(
            [&] {
                if (::getuid() != uid &&
                    (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
                    return 126;
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
                ::execl("/bin/bash", "bash", script.c_str(), "glyphnet", static_cast<char*>(nullptr));
                return 127;
            },
            120000);
        ::close(fd);
        *out = dir_.read("out");
        return code;
    }

private:
    test_support::ScratchDir dir_;
};

TEST(RunScript, BuildsForItsOwnerAndRunsForEveryoneWhatIsUpToDate)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    using test_support::nobody;
    using test_support::nogroup;
    Checkout c;
    std::string out;
    EXPECT_EQ(c.run(0, 0, &out), 0);
    EXPECT_NE(out.find("Built glyphnet."), std::string::npos) << out;
    EXPECT_NE(out.find("started glyphnet"), std::string::npos) << out;

    EXPECT_EQ(c.run(0, 0, &out), 0);
    EXPECT_EQ(out, "started glyphnet\n") << "nothing to build, nothing said";

    // Another user: the build is not theirs to write, but it is up to date.
    EXPECT_EQ(c.run(nobody, nogroup, &out), 0);
    EXPECT_EQ(out, "started glyphnet\n");

    // A build that would have to be redone is not run, and not attempted.
    std::ofstream(c.src() / "program.sh", std::ios::app) << "# changed\n";
    EXPECT_EQ(c.run(nobody, nogroup, &out), 1);
    EXPECT_EQ(out.find("started"), std::string::npos) << out;
    EXPECT_EQ(out.find("Permission denied"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot write " + (c.src() / "build").string()), std::string::npos) << out;

    // Nor one that is not there.
    fs::remove_all(c.src() / "build");
    EXPECT_EQ(c.run(nobody, nogroup, &out), 1);
    EXPECT_NE(out.find("The build of glyphnet is missing or out of date"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(c.src() / "build"));
}

}  // namespace
