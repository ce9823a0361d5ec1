/*
 * Defines the file name slots and points ui_files at the framework's block.
 */
#include "setup_records/file_slots.hpp"

file_name_slots framework_file_names = {};
char (*ui_files)[file_name_size] = framework_file_names;
