#pragma once

namespace polenet_prompt {

constexpr int key_esc = 27;

// Waits for a key; an extended key is read whole and comes back as 0.
int wait_key();

}  // namespace polenet_prompt
