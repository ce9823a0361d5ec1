// Writing an RGB image as a PNG file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// An 8-bit RGB PNG of width x height pixels, rgb holding 3 bytes a pixel
// row by row; false when the file cannot be written.
bool write_png_rgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace gfx
