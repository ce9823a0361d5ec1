// The pages of a VGA mode as colour indices, with the active and the visual page.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gfx {

struct ModeInfo {
    int width;   // pixels
    int height;  // pixels
    int colors;
    int pages;
};

// The geometry of a mode of the VGA driver.
std::optional<ModeInfo> vga_mode(int mode);

// The pages of one mode, the indices of the active and the visual page, and
// what colour each index shows as.
class Framebuffer {
public:
    explicit Framebuffer(const ModeInfo& mode);

    int width() const { return mode_.width; }
    int height() const { return mode_.height; }
    int colors() const { return mode_.colors; }
    int pages() const { return mode_.pages; }

    uint8_t* page(int p) { return &pixels_[page_offset(p)]; }
    const uint8_t* page(int p) const { return &pixels_[page_offset(p)]; }

    int active() const { return active_; }
    int visual() const { return visual_; }
    void set_active(int p) { active_ = p; }
    void set_visual(int p) { visual_ = p; }

    int background() const { return background_; }
    void set_background(int standard_color) { background_ = standard_color; }
    // 0xRRGGBB for each colour index.
    std::array<uint32_t, 16> shown_colors() const;

private:
    std::size_t page_offset(int p) const { return static_cast<std::size_t>(p) * mode_.width * mode_.height; }

    ModeInfo mode_;
    std::vector<uint8_t> pixels_;
    int active_ = 0;
    int visual_ = 0;
    int background_ = 0;
};

}  // namespace gfx
