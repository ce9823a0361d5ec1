// Running a piece of a test in a child process: bounded in time, as another user.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace test_support {

constexpr int child_timed_out = -1;
constexpr int child_killed = -2;  // by a signal of its own

// Runs fn in a forked child and returns its result (0..255), or
// child_timed_out after killing a child that has not ended within
// timeout_ms: an open that waits fails the test instead of hanging it.
inline int in_child(const std::function<int()>& fn, int timeout_ms = 5000, int* signal_out = nullptr)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return child_timed_out;
    if (pid == 0)
        ::_exit(fn() & 0xff);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return child_timed_out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status)) {
        if (signal_out)
            *signal_out = WTERMSIG(status);
        return child_killed;
    }
    return WEXITSTATUS(status);
}

// The unprivileged user that root's tests act as.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// Runs fn in a child with the effective user and group given (root only:
// 255 when they cannot be taken).
inline int as_user(uid_t uid, gid_t gid, const std::function<int()>& fn)
{
    return in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            return 255;
        return fn();
    });
}

}  // namespace test_support
