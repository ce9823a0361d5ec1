/*
 * Pauses for a key, with or without a message.
 */
#include "prompts.hpp"

#include "console/console.hpp"

namespace ffin_prompt {

int wait_key()
{
    const int key = con::get_key();
    // Left unread, the scan code would pass for the next key.
    if (key == 0)
        con::get_key();  // the scan code
    return key;
}

void cancel(const char* message)
{
    con::put_str(message);
    wait_key();
}

}  // namespace ffin_prompt
