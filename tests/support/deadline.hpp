// A bound on how long a test may wait: an open that blocks ends the program instead of hanging it.
#pragma once
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace test_support {

// While it lives, a test that takes longer than seconds ends its program
// with a message and exit code 1 (ctest then reports it at once).
class Deadline {
public:
    explicit Deadline(unsigned seconds = 10)
    {
        struct sigaction sa {};
        sa.sa_handler = &expired;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGALRM, &sa, &old_);
        ::alarm(seconds);
    }
    ~Deadline()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &old_, nullptr);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static void expired(int)
    {
        const char text[] = "\nDeadline passed: something waited (an open of a FIFO?)\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
        ::_exit(1);
    }

    struct sigaction old_ {};
};

}  // namespace test_support
