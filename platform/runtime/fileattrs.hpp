// What a new file takes over from the old one it replaces, besides the bytes.
#pragma once
#include <sys/stat.h>

namespace rt {

// Gives the new file at fd the old file's owner and group; false where
// this user cannot give them.
bool give_owner(int fd, const struct stat& old);

// Gives the new file at fd, once its bytes are written, the extended
// attributes of the old file at old_fd (its ACLs among them) and no
// others, then the old file's mode (07777 bits). False, errno set, where
// one cannot be given.
bool give_attributes(int fd, int old_fd, mode_t old_mode);

}  // namespace rt
