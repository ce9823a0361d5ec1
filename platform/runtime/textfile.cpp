#include "runtime/textfile.hpp"

#include <cstring>
#include <string>
#include <utility>

#include "runtime/format.hpp"
#include "runtime/fsname.hpp"

namespace rt {

TextFile::~TextFile() { close(); }

TextFile::TextFile(TextFile&& other) noexcept : f_(std::exchange(other.f_, nullptr)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept
{
    if (this != &other) {
        close();
        f_ = std::exchange(other.f_, nullptr);
    }
    return *this;
}

bool TextFile::open(const char* name, Mode mode)
{
    close();
    if (!name || !*name)
        return false;
    const char* m = mode == Mode::read ? "rb" : mode == Mode::write ? "wb" : "ab";
    // Names for writing are converted by the code that saves the file.
    f_ = std::fopen(mode == Mode::write ? name : fs_name(name).c_str(), m);
    return f_ != nullptr;
}

void TextFile::close()
{
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
}

int TextFile::puts(const char* text)
{
    if (!f_)
        return -1;
    // A run between line ends at a time: weights files are long.
    int written = 0;
    for (const char* p = text;;) {
        const char* end = std::strchr(p, '\n');
        const std::size_t run = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (run && std::fwrite(p, 1, run, f_) != run)
            return -1;
        written += static_cast<int>(run);
        if (!end)
            return written;
        if (std::fwrite("\r\n", 1, 2, f_) != 2)
            return -1;
        ++written;
        p = end + 1;
    }
}

int TextFile::vprintf(const char* fmt, va_list ap)
{
    if (!f_)
        return -1;
    const Formatted text(fmt, ap);
    if (text.size() < 0)
        return text.size();
    return puts(text.c_str());
}

int TextFile::printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vprintf(fmt, ap);
    va_end(ap);
    return n;
}

char* TextFile::gets(char* buf, int n)
{
    if (!f_ || n <= 0)
        return nullptr;
    int i = 0;
    while (i < n - 1) {
        int c = std::fgetc(f_);
        if (c == EOF)
            break;
        if (c == '\r') {
            int next = std::fgetc(f_);
            if (next == '\n') {
                buf[i++] = '\n';
                break;
            }
            if (next != EOF)
                std::ungetc(next, f_);
        }
        buf[i++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (i == 0)
        return nullptr;
    buf[i] = '\0';
    return buf;
}

int TextFile::scanf(const char* fmt, ...)
{
    if (!f_)
        return EOF;
    va_list ap;
    va_start(ap, fmt);
    int n = std::vfscanf(f_, fmt, ap);
    va_end(ap);
    return n;
}

void TextFile::skip_line()
{
    if (!f_)
        return;
    int c;
    while ((c = std::fgetc(f_)) != EOF && c != '\n') {
    }
}

long TextFile::tell() const { return f_ ? std::ftell(f_) : -1; }

bool TextFile::seek(long offset) { return f_ && std::fseek(f_, offset, SEEK_SET) == 0; }

bool TextFile::eof() const { return !f_ || std::feof(f_); }

bool TextFile::error() const { return !f_ || std::ferror(f_); }

}  // namespace rt
