// Opening a file-system name as a descriptor without waiting: what the openers and the saves share.
#pragma once
#include <sys/stat.h>

#include <string>

namespace rt {

// Why a file of this mode is not opened: EINVAL for a FIFO or a socket
// (an open waits for the other end), EISDIR for a directory; 0 otherwise.
int open_refusal(mode_t mode);

// Opens path (in its file-system form, relative to the directory dir or
// AT_FDCWD) with flags and mode, never waiting: the open is non-blocking,
// what it opened is refused as open_refusal says, and a descriptor kept is
// blocking again. st gets what was opened. The descriptor, or -1 with
// errno set.
int open_without_waiting(int dir, const std::string& path, int flags, mode_t mode, struct stat* st);

}  // namespace rt
