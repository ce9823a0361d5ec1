// A terminal that nobody types into, for tests of readers that must not wait on one.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace test_support {

// A pseudo-terminal held open on its master side: a read of its slave,
// named by name(), waits for ever. name() is empty where none can be had.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            if (const char* slave = ::ptsname(master_))
                name_ = slave;
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& name() const { return name_; }

private:
    int master_;
    std::string name_;
};

}  // namespace test_support
