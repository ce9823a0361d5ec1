#pragma once
#include <cstdarg>
#include <cstdio>

namespace rt {

// A text stream in the DOS convention: every "\n" written goes to disk as
// CR LF; lines read may end in CR LF or LF and come back ending in "\n".
// Owns its FILE; closes on destruction.
class TextFile {
public:
    enum class Mode { read, write, append };

    TextFile() = default;
    ~TextFile();
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool open(const char* name, Mode mode);
    void close();
    bool is_open() const { return f_ != nullptr; }

    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* fmt, va_list ap);
    int puts(const char* text);  // writes text as is, "\n" becoming CR LF

    // fgets semantics: at most n-1 characters, stops after "\n"; a CR before
    // the LF is dropped. nullptr at end of file with nothing read.
    char* gets(char* buf, int n);
    // fscanf on the stream; CR counts as white space, as it should.
    int scanf(const char* fmt, ...) __attribute__((format(scanf, 2, 3)));
    // Skips to just after the next line end.
    void skip_line();
    // Byte offset from the start of the file as stored, line ends counted
    // as they are on disk; -1 when nothing is open.
    long tell() const;
    bool seek(long offset);
    bool eof() const;
    bool error() const;

private:
    std::FILE* f_ = nullptr;
};

}  // namespace rt
