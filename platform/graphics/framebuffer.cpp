/*
 * Supplies the geometry of the VGA modes, zero-filled storage with one byte per pixel, and the
 * palette that turns colour indices into RGB. The ModeInfo that vga_mode finds for a number sizes
 * the Framebuffer, whose pages lie back to back in one vector.
 */
#include "framebuffer.hpp"

namespace gfx {
namespace {

// The 16 standard EGA/VGA colours.
constexpr uint32_t standard_rgb[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};
constexpr int white = 15;

}  // namespace

std::optional<ModeInfo> vga_mode(int mode)
{
    switch (mode) {
    case 0: return ModeInfo{640, 200, 2, 1};
    case 1: return ModeInfo{640, 350, 16, 2};
    case 2: return ModeInfo{640, 480, 16, 1};
    default: return std::nullopt;
    }
}

Framebuffer::Framebuffer(const ModeInfo& mode)
    : mode_(mode), pixels_(static_cast<std::size_t>(mode.width) * mode.height * mode.pages, 0)
{
}

std::array<uint32_t, 16> Framebuffer::shown_colors() const
{
    std::array<uint32_t, 16> rgb{};
    for (int i = 0; i < 16; ++i)
        rgb[i] = standard_rgb[i];
    // Only the palette entry changes, not the pixels: with background 1, stored zeros show as
    // 0x0000aa.
    rgb[0] = standard_rgb[background_ & 15];
    // The two-colour mode shows its foreground white.
    if (mode_.colors == 2)
        rgb[1] = standard_rgb[white];
    return rgb;
}

}  // namespace gfx
