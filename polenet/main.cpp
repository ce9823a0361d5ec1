/*
 * Runs polenet_main on the terminal and returns its result.
 */
#include "console/terminal.hpp"
#include "polenet/polenet.hpp"

int main() { return con::run_on_terminal("polenet", polenet_main); }
