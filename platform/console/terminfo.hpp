// Whether TERM's terminal can place the cursor, from its description alone.
#pragma once

namespace con::term {

// Whether curses knows the terminal type that TERM names for standard output
// and that type can place the cursor anywhere. Reads the terminal
// description only: nothing is written to the terminal or changed in it.
bool can_place_cursor();

}  // namespace con::term
