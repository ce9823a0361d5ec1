#include "runtime/fsname.hpp"

namespace rt {

std::string fs_name(const char* name) { return name ? name : ""; }

std::string screen_name(const char* fs) { return fs ? fs : ""; }

}  // namespace rt
