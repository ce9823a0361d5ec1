// Rows of the text screen as strings: one row without its trailing blanks, all of them to stderr.
#pragma once
#include <cstdio>
#include <string>

#include "console/console.hpp"

namespace test_support {

// A screen row without its trailing blanks.
inline std::string row(int row1)
{
    std::string text = con::row_text(row1);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// For death tests: the screen's rows go to stderr when the program ends
// through the fatal exit, so the test can match what was shown.
inline void dump_screen()
{
    for (int row = 1; row <= con::screen_rows; ++row)
        std::fprintf(stderr, "%02d|%s\n", row, con::row_text(row).c_str());
}

}  // namespace test_support
