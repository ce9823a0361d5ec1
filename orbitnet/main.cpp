/*
 * Hands orbitnet_main to the terminal console runner and returns its result.
 */
#include "console/terminal.hpp"
#include "orbitnet/orbitnet.hpp"

int main() { return con::run_on_terminal("orbitnet", orbitnet_main); }
