// The terminal backend on ncursesw, and a program's whole run on the terminal.
#pragma once
#include <cstdint>
#include <memory>

#include "console/backend.hpp"

namespace con {

// Why make_terminal_backend made none.
enum class NoTerminal : uint8_t {
    unavailable,          // standard input or output not a terminal, another backend live, curses failed
    cannot_place_cursor,  // TERM names no type curses knows, or one without cursor addressing
};

// The terminal backend (ncursesw, UTF-8). nullptr, and the reason in *why
// when given, when standard input and output are not a terminal, when the
// terminal type (TERM) is unknown or cannot place the cursor (the terminal
// is then left untouched), or while another terminal backend exists.
// The terminal is given back when the backend is destroyed, at exit, and on
// SIGINT, SIGTERM, SIGHUP and SIGQUIT; SIGXFSZ is ignored, so a write past
// the file-size limit fails. While the terminal is smaller than the screen
// it shows a message instead, and keys and mouse events are dropped.
std::unique_ptr<Backend> make_terminal_backend(NoTerminal* why = nullptr);

// A program's whole run on the terminal console: body's result, or 1 with a
// line on standard error naming the program when there is no usable
// terminal.
int run_on_terminal(const char* program, int (*body)());

}  // namespace con
