#pragma once

// The full-screen notice at program start; waits for a key.
void display_startup_message();
