// The temporaries of whole-file saves: their names, their owners, the ones left behind.
#pragma once
#include <string>

namespace rt::save_temps {

// Creates a file that no one else has opened beside target (a name in the
// open directory dir), named ".BASE.~TAG": the tag names this machine, its
// boot, this process's PID namespace, this process and a random part, so
// no leftover of another process can take the name. The descriptor, or -1
// with errno when none could be made; temp gets the name.
int create(int dir, const std::string& target, unsigned mode, std::string* temp);

// Removes the temporaries of target's name in dir (named dir_name) whose
// writers provably can no longer write them: of this machine, boot and PID
// namespace and a process that no longer runs, or of another boot and last
// changed before this one began. Looks once per directory, name and
// process.
void sweep(int dir, const std::string& dir_name, const std::string& target);

// Keeps the temporary temp in the open directory dir, while it is being
// written, for remove_unfinished_saves(); a slot number, or -1 when all
// are taken.
int track(int dir, const std::string& temp);
void untrack(int slot);

}  // namespace rt::save_temps
