#include <cstdio>

#include "console/backend.hpp"
#include "console/terminal.hpp"
#include "latticemap/latticemap.hpp"

int main()
{
    auto backend = con::make_terminal_backend();
    if (!backend) {
        std::fprintf(stderr, "latticemap: needs an interactive terminal\n");
        return 1;
    }
    con::Session session(std::move(backend));
    return latticemap_main();
}
