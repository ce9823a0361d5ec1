#pragma once
#include "framebuffer.hpp"

namespace gfx {

// The pages of the running graphics, nullptr when graphics are off.
const Framebuffer* current_framebuffer();

}  // namespace gfx
