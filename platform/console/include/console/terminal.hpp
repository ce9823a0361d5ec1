#pragma once
#include <memory>

#include "console/backend.hpp"

namespace con {

// The terminal backend (ncursesw, UTF-8). nullptr when standard input and
// output are not a terminal, when curses does not know the terminal type
// (TERM), or while another terminal backend exists. The terminal is given
// back when the backend is destroyed, at exit, and on SIGINT, SIGTERM and
// SIGHUP.
std::unique_ptr<Backend> make_terminal_backend();

}  // namespace con
