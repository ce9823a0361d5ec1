// File names and file text in tests: a name into a record's name field, the lines of a CR LF file.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "setup_records/ff_setup.hpp"

namespace test_support {

// Copies name into a file-name field, cut to fit.
inline void set_name(char (&field)[file_name_size], const std::string& name)
{
    std::strncpy(field, name.c_str(), sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

// Lines of a CR LF text file, without their ends.
inline std::vector<std::string> text_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace test_support
