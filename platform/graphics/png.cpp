/*
 * Writes an RGB buffer to a PNG file through libpng, with small owner types that release the file
 * and the libpng state on every return path.
 */
#include "png.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

namespace gfx {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Owns the libpng write state.
class PngWriter {
public:
    PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr))
    {
        if (png_)
            info_ = png_create_info_struct(png_);
    }
    // The info pointer is passed only if it was created, so a half-built writer is also released
    // properly.
    ~PngWriter() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_ = nullptr;
};

}  // namespace

bool write_png_rgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    // The exact size match keeps every row pointer computed below inside the buffer.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    // Declared after the file, so on an early return the libpng state is destroyed before the file
    // is closed.
    PngWriter w;
    if (!w.png() || !w.info())
        return false;
    // libpng reports errors by longjmp; nothing with a destructor is created
    // between here and the end of the writing.
    if (setjmp(png_jmpbuf(w.png())))
        return false;
    png_init_io(w.png(), file.get());
    png_set_IHDR(w.png(), w.info(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png(), w.info());
    for (int y = 0; y < height; ++y)
        png_write_row(w.png(), rgb.data() + static_cast<std::size_t>(y) * width * 3);
    png_write_end(w.png(), nullptr);
    // Closing flushes buffered data and can fail, for instance on a full disk. Releasing the file
    // first lets that result be returned and prevents a second close by the deleter.
    return std::fclose(file.release()) == 0;
}

}  // namespace gfx
