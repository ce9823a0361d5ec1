/*
 * Runs glyphnet_main on the console layer's terminal and returns the result.
 */
#include "console/terminal.hpp"
#include "glyphnet/glyphnet.hpp"

int main() { return con::run_on_terminal("glyphnet", glyphnet_main); }
