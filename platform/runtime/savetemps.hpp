// The temporaries of whole-file saves: their names, their owners, the ones left behind.
#pragma once
#include <string>

namespace rt::save_temps {

// The directory part of a file-system name: "." when it has none.
std::string directory_of(const std::string& path);

// Creates a file that no one else has opened beside target (a file-system
// name), named ".BASE.~TAG": the tag names this machine, its boot, this
// process and a random part, so no leftover of another process can take
// the name. The descriptor, or -1 with errno when none could be made.
int create(const std::string& target, unsigned mode, std::string* temp);

// Removes the temporaries of target's name that processes which no longer
// run on this machine left behind. Looks once per name and process.
void sweep(const std::string& target);

// Keeps the name of a temporary being written for
// remove_unfinished_saves(); a slot number, or -1 when all are taken.
int track(const std::string& temp);
void untrack(int slot);

}  // namespace rt::save_temps
