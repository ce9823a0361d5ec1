#include "terminfo.hpp"

#include <unistd.h>

// Apart from the backend: term.h defines many short lower-case macros.
#include <curses.h>
#include <term.h>

namespace con::term {

bool can_place_cursor()
{
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return false;
    const char* cup = tigetstr("cup");
    bool ok = cup && cup != reinterpret_cast<const char*>(-1);
    del_curterm(cur_term);
    return ok;
}

}  // namespace con::term
