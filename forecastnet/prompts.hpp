#pragma once

// Console helpers shared by the forecasting commands.
namespace ffin_prompt {

constexpr int esc = 27;

// Waits for a key; an extended key is read whole and comes back as 0.
int wait_key();
// Writes the message at the cursor and waits for a key.
void cancel(const char* message);

}  // namespace ffin_prompt
