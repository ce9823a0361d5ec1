// The running graphics' pages, for the parts of the graphics layer that read them.
#pragma once
#include "framebuffer.hpp"

namespace gfx {

// The pages of the running graphics, nullptr when graphics are off.
const Framebuffer* current_framebuffer();

}  // namespace gfx
