// Failures injected into the system calls that saves make, for tests and fuzz targets.
#pragma once

namespace test_support::faults {

// The calls that can be made to fail. create is an open or openat that may
// create the file (O_CREAT), open any other; rename is renameat;
// lock is fcntl's setting of a lock; setxattr is fsetxattr.
enum class Call { open, create, write, pwrite, close, rename, fchown, fallocate, ftruncate, lock, setxattr, kinds };

// The nth call of that kind from now (1: the next) and the times - 1
// after it fail with error instead of being made; one arming per kind.
void fail(Call call, int nth, int error, int times = 1);
// Calls of that kind made or failed since the last reset.
int count(Call call);
// Forgets the failures not yet struck and the counts.
void reset();

// reset() on the way in and out.
class Scope {
public:
    Scope() { reset(); }
    ~Scope() { reset(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace test_support::faults
