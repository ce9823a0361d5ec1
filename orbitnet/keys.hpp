#pragma once

namespace orbit_keys {

// Waits for a key; an extended key is read whole and comes back as 0.
int wait_key();

}  // namespace orbit_keys
