#pragma once
#include <memory>

#include "console/backend.hpp"

namespace con {

// The terminal backend (ncursesw, UTF-8). nullptr when standard input and
// output are not a terminal, when curses does not know the terminal type
// (TERM), or while another terminal backend exists. The terminal is given
// back when the backend is destroyed, at exit, and on SIGINT, SIGTERM and
// SIGHUP. While the terminal is smaller than the screen it shows a message
// instead, and keys and mouse events are dropped.
std::unique_ptr<Backend> make_terminal_backend();

// A program's whole run on the terminal console: body's result, or 1 with a
// line on standard error naming the program when there is no terminal.
int run_on_terminal(const char* program, int (*body)());

}  // namespace con
