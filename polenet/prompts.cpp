#include "prompts.hpp"

#include "console/console.hpp"

namespace polenet_prompt {

int wait_key()
{
    const int key = con::get_key();
    if (key == 0)
        con::get_key();  // the scan code
    return key;
}

}  // namespace polenet_prompt
