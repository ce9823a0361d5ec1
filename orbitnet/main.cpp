#include <cstdio>
#include <memory>

#include "console/backend.hpp"
#include "console/terminal.hpp"
#include "orbitnet/orbitnet.hpp"

int main()
{
    auto backend = con::make_terminal_backend();
    if (!backend) {
        std::fprintf(stderr, "orbitnet: needs a terminal (standard input and output, and a known TERM)\n");
        return 1;
    }
    con::Session session(std::move(backend));
    return orbitnet_main();
}
