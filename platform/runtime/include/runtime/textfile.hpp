// Streams that write CR LF line ends and read CR LF or LF: whole saves, in place, appends.
#pragma once
#include <cstdarg>
#include <cstdio>

#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"

namespace rt {

// A text stream whose every "\n" written goes to disk as CR LF; lines read
// may end in CR LF or LF and come back ending in "\n". Owns its file.
//
// write saves a whole file (see SaveFile): the old file is replaced only by
// a successful commit(); close() or destruction without one leaves it as it
// was. write_in_place empties the file and writes into it as it goes (a log
// that must survive an interrupted run); append adds to its end.
class TextFile {
public:
    enum class Mode { read, write, write_in_place, append };

    TextFile() = default;
    ~TextFile();
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens as open_stream and SaveFile do (no FIFO, no waiting); for
    // read, info describes the file opened.
    bool open(const char* name, Mode mode, FileInfo* info = nullptr);
    // True when everything written reached the file: no write, flush or
    // close failed (and, for write, the new file replaced the old one).
    // The stream is closed either way.
    bool commit();
    // Closes; an uncommitted whole-file save is dropped.
    void close();
    bool is_open() const { return f_ != nullptr || save_.is_open(); }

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
    int put_run(const char* p, std::size_t n);

    std::FILE* f_ = nullptr;  // reading, appending or writing in place
    SaveFile save_;           // open while a whole-file save is being written
    bool failed_ = false;   // a write has failed since open
};

}  // namespace rt
