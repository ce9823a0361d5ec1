/*
 * Reads pages straight from the running framebuffer, either one colour index or a whole page
 * converted to RGB and written as PNG. Page numbers are checked first, and hidden pages can be
 * read as well as the visual one.
 */
#include "graphics/headless.hpp"

#include <cstdint>
#include <vector>

#include "context.hpp"
#include "png.hpp"

namespace gfx {

int page_pixel(int page, int x, int y)
{
    const Framebuffer* fb = current_framebuffer();
    if (!fb || page < 0 || page >= fb->pages() || x < 0 || y < 0 || x >= fb->width() || y >= fb->height())
        return -1;
    return fb->page(page)[y * fb->width() + x];
}

bool save_page_png(int page, const std::string& path)
{
    const Framebuffer* fb = current_framebuffer();
    if (!fb || page < 0 || page >= fb->pages())
        return false;
    const auto colors = fb->shown_colors();
    const std::size_t n = static_cast<std::size_t>(fb->width()) * fb->height();
    std::vector<uint8_t> rgb(n * 3);
    const uint8_t* px = fb->page(page);
    for (std::size_t i = 0; i < n; ++i) {
        // The mask keeps the lookup inside the 16 palette entries. A colour of 0xaa5500 is then
        // stored as bytes aa, 55, 00.
        uint32_t c = colors[px[i] & 15];
        rgb[3 * i] = static_cast<uint8_t>(c >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(c);
    }
    return write_png_rgb(path, fb->width(), fb->height(), rgb);
}

}  // namespace gfx
