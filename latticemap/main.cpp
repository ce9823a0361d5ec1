/*
 * Hands latticemap_main to the terminal runner and returns that runner's result.
 */
#include "console/terminal.hpp"
#include "latticemap/latticemap.hpp"

int main() { return con::run_on_terminal("latticemap", latticemap_main); }
