// A PNG file read back as 8-bit RGB, to check the pictures saved.
#pragma once
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// A PNG read back as 8-bit RGB; width 0 when the file could not be read.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const
    {
        // Three bytes per pixel without row padding: in a 10-wide image, (2, 1) starts at byte 36.
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

inline Image read_png(const std::string& path)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return out;
    // Must precede PNG_IMAGE_SIZE, which computes the buffer size from this format.
    img.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) {
        out.rgb.clear();
        return out;
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    return out;
}

}  // namespace test_support
