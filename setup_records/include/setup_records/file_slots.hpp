// The remembered file names that the menu commands offer and fill in.
#pragma once

// The eight remembered file names of the menu commands, 65 bytes each
// (at most 64 characters and the NUL).
constexpr int file_name_size = 65;
constexpr int file_name_slot_count = 8;

using file_name_slots = char[file_name_slot_count][file_name_size];

// The framework's own block, empty at start.
extern file_name_slots framework_file_names;
// The slots the menu commands use: the framework's block unless a program
// repoints it (the network programs point it into their setup record).
extern char (*ui_files)[file_name_size];
