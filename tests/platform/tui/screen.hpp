// The text at a place on the screen, for the framework's tests.
#pragma once
#include <string>

#include "console/console.hpp"

// Text of the screen at 0-based column x, row y, n cells long.
inline std::string textAt(int x, int y, int n) { return con::row_text(y + 1).substr(static_cast<size_t>(x), static_cast<size_t>(n)); }
