#include "glyphnet/patterns.hpp"

#include <cstdio>
#include <string>

#include "console/console.hpp"
#include "glyphnet/pattern_display.hpp"
#include "grid.hpp"
#include "prompts.hpp"
#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"

pattern_display_rec g_pattern_data;

namespace {

constexpr const char* hit_key = "Hit key to continue: ";
constexpr const char* cancel_key = "Press key to cancel: ";

// "Problem opening file NAME.", on one row.
std::string opening_problem(const char* name) { return std::string("Problem opening file ") + name + "."; }

// A name runs to 64 characters. In the messages of our own below it
// follows at most 13 others on its row and the rest of the text takes the
// next row, so no row reaches past column 80.
std::string writing_problem(const char* name) { return std::string("Problem writing file\n") + name + "."; }

int16_t word_at(const unsigned char* bytes)
{
    // Built from single bytes, so the result does not depend on the machine's byte order: 0A 00
    // gives 10 and FF FF gives -1.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// Lays the bytes read over the block as they lie on disk: a short block
// leaves the cells it does not reach (and the high byte of a half cell) as
// they were.
void overlay(pattern_rec* block, const unsigned char* bytes, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        // Byte j belongs to cell j / 2, the even one being the low half. Over a cell of -1, the
        // bytes 01 00 give first FF01 and then 0001, which is 1. n must not exceed the 240 bytes
        // of a block.
        auto u = static_cast<uint16_t>(block->cells[j / 2]);
        if (j % 2 == 0)
            u = static_cast<uint16_t>((u & 0xff00) | bytes[j]);
        else
            u = static_cast<uint16_t>((u & 0x00ff) | bytes[j] << 8);
        block->cells[j / 2] = static_cast<int16_t>(u);
    }
}

// The display shows every cell but +1 as off, and inverting turns it into
// -1. A used cell that holds anything but on, off or the 0 of a short
// block is read as the off it is shown as, so the training file and the
// network see the pattern as drawn.
void settle_used_cells(pattern_rec* block, int16_t used)
{
    for (int16_t i = 0; i < used; ++i)
        block->cells[i] = settled_cell(block->cells[i]);
}

void put_word(unsigned char* bytes, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    bytes[0] = static_cast<unsigned char>(u & 0xff);
    bytes[1] = static_cast<unsigned char>(u >> 8);
}

}  // namespace

pattern_buffer new_pattern_buffer() { return std::make_unique<pattern_rec[]>(pattern_blocks); }

int16_t read_patterns(pattern_display_rec* rec, const char* name, pattern_rec* buffer)
{
    const rt::Stream file = rt::open_stream(name, rt::Access::read);
    if (!file) {
        glyph_prompt::report(opening_problem(name).c_str(), hit_key);
        return 0;
    }
    unsigned char header[pattern_block_bytes] = {};
    if (std::fread(header, 1, sizeof header, file.get()) < 4) {
        char text[96];
        std::snprintf(text, sizeof text, "Pattern file %s\nis too short.", name);
        glyph_prompt::report(text, cancel_key);
        return 0;
    }
    const int16_t rows = word_at(header);
    const int16_t cols = word_at(header + 2);
    if (rows < 1 || rows > max_pattern_rows || cols < 1 || cols > max_pattern_cols) {
        char text[160];
        std::snprintf(text, sizeof text, "Pattern file %s\nhas %d rows and %d columns; at most %d and %d fit.", name,
                      rows, cols, max_pattern_rows, max_pattern_cols);
        glyph_prompt::report(text, cancel_key);
        return 0;
    }
    // Read into a copy first, so a file that turns out too long leaves the
    // buffer as it was.
    pattern_buffer blocks = new_pattern_buffer();
    for (int16_t k = 0; k < pattern_blocks; ++k)
        blocks[k] = buffer[k];
    int16_t count = 0;
    unsigned char bytes[pattern_block_bytes];
    for (;;) {
        const std::size_t n = std::fread(bytes, 1, sizeof bytes, file.get());
        if (n == 0)
            break;
        if (count == pattern_blocks) {
            char text[128];
            std::snprintf(text, sizeof text, "Pattern file %s\nholds more than %d patterns.", name, pattern_blocks);
            glyph_prompt::report(text, cancel_key);
            return 0;
        }
        overlay(&blocks[count], bytes, n);
        settle_used_cells(&blocks[count], static_cast<int16_t>(rows * cols));
        ++count;
    }
    for (int16_t k = 0; k < pattern_blocks; ++k)
        buffer[k] = blocks[k];
    rec->no_of_rows = rows;
    rec->no_of_cols = cols;
    rec->pattern_size = static_cast<int16_t>(rows * cols);
    rec->no_of_patterns = count;
    return 1;
}

int16_t write_patterns(const pattern_display_rec* rec, const char* name, const pattern_rec* buffer)
{
    rt::SaveFile file;
    if (!file.open(name)) {
        glyph_prompt::report(opening_problem(name).c_str(), hit_key);
        return 0;
    }
    unsigned char bytes[pattern_block_bytes] = {};
    put_word(bytes, rec->no_of_rows);
    put_word(bytes + 2, rec->no_of_cols);
    file.write(bytes, sizeof bytes);
    for (int16_t k = 0; k < glyph_grid::count(rec); ++k) {
        for (int i = 0; i < pattern_cells; ++i)
            put_word(bytes + 2 * i, buffer[k].cells[i]);
        file.write(bytes, sizeof bytes);
    }
    if (!file.commit()) {
        glyph_prompt::report(writing_problem(name).c_str(), hit_key);
        return 0;
    }
    return 1;
}

int16_t get_pattern(const pattern_display_rec* rec, const pattern_rec* buffer, int16_t* index)
{
    int n = 0;
    for (;;) {
        con::goto_xy(1, 5);
        // The blanks wipe the previous answer: the prompt takes 31 characters with a one-digit
        // count, which leaves 6 for what was typed.
        con::printf("%37s", "");
        con::goto_xy(1, 5);
        con::printf("Enter pattern number (1 to %d): ", rec->no_of_patterns);
        char line[10];
        glyph_prompt::read_line(line);
        // index is left untouched here. With no patterns held, no number is accepted and Esc is
        // the only way out.
        if (line[0] == 27)
            return 0;
        // The upper bound is the clamped count, so n - 1 stays inside the buffer whatever the
        // record says.
        if (std::sscanf(line, "%d", &n) == 1 && n >= 1 && n <= glyph_grid::count(rec))
            break;
    }
    *index = static_cast<int16_t>(n - 1);
    display_pattern(rec, &buffer[n - 1], *index);
    return 1;
}
