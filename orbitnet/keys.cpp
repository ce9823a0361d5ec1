#include "keys.hpp"

#include "console/console.hpp"

namespace orbit_keys {

int wait_key()
{
    const int key = con::get_key();
    if (key == 0)
        con::get_key();  // the scan code
    return key;
}

}  // namespace orbit_keys
