/*
 * Reads and writes text through one of two channels: save_ for a whole-file write, f_ for reading,
 * appending and writing in place. Output passes from printf through vprintf and puts to put_run,
 * which picks the channel and remembers a failure until commit() reports it. A save takes effect
 * only through commit(); close() and the destructor abandon it. Line ends become CR LF in puts,
 * and gets turns them back into a single newline.
 */
#include "runtime/textfile.hpp"

#include <cstring>
#include <string>
#include <utility>

#include "runtime/format.hpp"

namespace rt {

TextFile::~TextFile() { close(); }

TextFile::TextFile(TextFile&& other) noexcept
    : f_(std::exchange(other.f_, nullptr)), save_(std::move(other.save_)), failed_(other.failed_)
{
}

TextFile& TextFile::operator=(TextFile&& other) noexcept
{
    if (this != &other) {
        close();
        f_ = std::exchange(other.f_, nullptr);
        save_ = std::move(other.save_);
        failed_ = other.failed_;
    }
    return *this;
}

bool TextFile::open(const char* name, Mode mode, FileInfo* info)
{
    close();
    failed_ = false;
    if (!name || !*name)
        return false;
    // A save has no stdio stream, so f_ stays null and info is not filled in this mode.
    if (mode == Mode::write)
        return save_.open(name);
    const Access access = mode == Mode::read ? Access::read
                          : mode == Mode::append ? Access::append
                                                 : Access::write_in_place;
    f_ = open_stream(name, access, info).release();
    return f_ != nullptr;
}

bool TextFile::commit()
{
    if (save_.is_open()) {
        // A formatting failure in vprintf never reaches save_, so it has to be handed over before
        // the commit.
        if (failed_)
            save_.fail();
        return save_.commit();
    }
    if (!f_)
        return false;
    // The flush comes before ferror so that errors in writing out the last buffered bytes count
    // too; the stream is closed whatever the outcome.
    bool ok = !failed_ && std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(std::exchange(f_, nullptr)) == 0 && ok;
    return ok;
}

void TextFile::close()
{
    if (save_.is_open()) {
        save_.abandon();
    } else if (f_) {
        std::fclose(std::exchange(f_, nullptr));
    }
}

int TextFile::put_run(const char* p, std::size_t n)
{
    const bool written = save_.is_open() ? save_.write(p, n) : (!n || std::fwrite(p, 1, n, f_) == n);
    if (!written) {
        failed_ = true;
        return -1;
    }
    return 0;
}

int TextFile::puts(const char* text)
{
    if (!is_open())
        return -1;
    // A run between line ends at a time: weights files are long.
    int written = 0;
    // The result counts a line end as one character although two bytes go out: "a\nb" writes four
    // bytes and returns 3.
    for (const char* p = text;;) {
        const char* end = std::strchr(p, '\n');
        const std::size_t run = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        if (put_run(p, run) < 0)
            return -1;
        written += static_cast<int>(run);
        if (!end)
            return written;
        if (put_run("\r\n", 2) < 0)
            return -1;
        ++written;
        p = end + 1;
    }
}

int TextFile::vprintf(const char* fmt, va_list ap)
{
    if (!is_open())
        return -1;
    const Formatted text(fmt, ap);
    if (text.size() < 0) {
        failed_ = true;
        return text.size();
    }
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
        // CR LF is folded here: "ab\r\n" with n = 4 gives "ab\n" and the terminator. A lone CR is
        // kept, and the byte read after it is pushed back for the next read.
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
    // Nothing was stored: the input had ended, or n is 1 and leaves room only for the terminator.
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

// Without a stream this is true, so a loop that reads until eof() ends; with one, it turns true
// only after a read has met the end.
bool TextFile::eof() const { return !f_ || std::feof(f_); }

bool TextFile::error() const { return !f_ || std::ferror(f_); }

}  // namespace rt
