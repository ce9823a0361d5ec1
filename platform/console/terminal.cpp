#include "console/terminal.hpp"

namespace con {

std::unique_ptr<Backend> make_terminal_backend() { return nullptr; }

}  // namespace con
