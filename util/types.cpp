#include "util/types.hpp"
