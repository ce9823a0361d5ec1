// The notice every program shows at start.
#pragma once

// The full-screen notice at program start; waits for a key.
void display_startup_message();
