#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/headless.hpp"
#include "glyphnet/patterns.hpp"
#include "setupapp/ff_setup.hpp"
#include "util/scratch.hpp"

namespace glyph_test {

using util_test::row;
using util_test::ScratchDir;

// Records the screen at every wait for input, so a test can read screens
// that a later key clears. Scripted keys answer only waits: a look for a
// waiting key (the training loop's) finds none.
class RecordingBackend : public con::HeadlessBackend {
public:
    using Screen = std::array<std::string, con::screen_rows + 1>;  // [row], 1-based

    con::InputEvent poll(int timeout_ms) override
    {
        if (timeout_ms == 0)
            return {};
        Screen shot;
        for (int r = 1; r <= con::screen_rows; ++r)
            shot[r] = row(r);
        waits.push_back(shot);
        return HeadlessBackend::poll(timeout_ms);
    }

    // True when some recorded screen had text starting at col, row (rows
    // are kept without trailing blanks, so the text's own are not compared).
    bool shown(int col, int row1, std::string text) const
    {
        text.erase(text.find_last_not_of(' ') + 1);
        for (const Screen& s : waits)
            if (s[row1].size() >= static_cast<std::size_t>(col - 1) && s[row1].compare(col - 1, text.size(), text) == 0)
                return true;
        return false;
    }

    // True when some recorded screen had the text anywhere.
    bool shown_anywhere(std::string text) const
    {
        text.erase(text.find_last_not_of(' ') + 1);
        for (const Screen& s : waits)
            for (const std::string& line : s)
                if (line.find(text) != std::string::npos)
                    return true;
        return false;
    }

    std::vector<Screen> waits;
};

class Session {
public:
    Session() : backend_(new RecordingBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}
    RecordingBackend* operator->() { return backend_; }

private:
    RecordingBackend* backend_;
    con::Session session_;
};

inline con::Cell cell_at(int col, int row1) { return con::cell(col - 1, row1 - 1); }

inline void set_name(char (&field)[file_name_size], const std::string& name)
{
    std::strncpy(field, name.c_str(), sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

inline pattern_display_rec geometry(int rows, int cols, int patterns)
{
    return {static_cast<int16_t>(rows), static_cast<int16_t>(cols), static_cast<int16_t>(rows * cols),
            static_cast<int16_t>(patterns)};
}

// A buffer whose pattern k has cell k on and the rest of its used cells
// off; the last spare cell carries k + 100 so tests can follow blocks.
inline pattern_buffer marked_buffer(const pattern_display_rec& rec)
{
    pattern_buffer b = new_pattern_buffer();
    for (int k = 0; k < pattern_blocks; ++k) {
        for (int i = 0; i < rec.pattern_size; ++i)
            b[k].cells[i] = -1;
        b[k].cells[k % rec.pattern_size] = 1;
        b[k].cells[pattern_cells - 1] = static_cast<int16_t>(k + 100);
    }
    return b;
}

// File bytes: the header (rows, cols, zeros) and the given blocks.
inline std::string pattern_file(int16_t rows, int16_t cols, const std::vector<pattern_rec>& blocks)
{
    std::string bytes(pattern_block_bytes * (blocks.size() + 1), '\0');
    auto put = [&](std::size_t at, int16_t v) {
        bytes[at] = static_cast<char>(static_cast<uint16_t>(v) & 0xff);
        bytes[at + 1] = static_cast<char>(static_cast<uint16_t>(v) >> 8);
    };
    put(0, rows);
    put(2, cols);
    for (std::size_t k = 0; k < blocks.size(); ++k)
        for (int i = 0; i < pattern_cells; ++i)
            put(pattern_block_bytes * (k + 1) + 2 * i, blocks[k].cells[i]);
    return bytes;
}

inline std::vector<std::string> text_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace glyph_test
