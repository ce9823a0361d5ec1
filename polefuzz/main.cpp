/*
 * Runs polefuzz_main() on a terminal console and returns its exit code.
 */
#include "console/terminal.hpp"
#include "polefuzz/polefuzz.hpp"

int main() { return con::run_on_terminal("polefuzz", polefuzz_main); }
