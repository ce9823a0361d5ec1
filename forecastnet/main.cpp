/*
 * Runs forecastnet_main on the console library's terminal and returns its result.
 */
#include "console/terminal.hpp"
#include "forecastnet/forecastnet.hpp"

int main() { return con::run_on_terminal("forecastnet", forecastnet_main); }
