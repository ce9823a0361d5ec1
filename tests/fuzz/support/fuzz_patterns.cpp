/*
 * Works out from a file's bytes what read_patterns should give, and compares the two.
 * model_pattern_file reaches its verdict, record and blocks without calling the reader;
 * expect_read_as_modelled then runs the reader and reports a difference through fail. The smaller
 * helpers build records and cells and pick words out of the bytes.
 */
#include "fuzz_patterns.hpp"

#include <cstddef>

#include "fuzz_checks.hpp"

namespace fuzz {

pattern_display_rec geometry(int16_t rows, int16_t cols, int16_t patterns)
{
    return {rows, cols, static_cast<int16_t>(rows * cols), patterns};
}

bool same_rec(const pattern_display_rec& a, const pattern_display_rec& b)
{
    return a.no_of_rows == b.no_of_rows && a.no_of_cols == b.no_of_cols && a.pattern_size == b.pattern_size &&
           a.no_of_patterns == b.no_of_patterns;
}

int16_t word_at(const std::string& bytes, std::size_t at)
{
    // Without the unsigned char a low byte of 0x90 could be sign-extended and swamp the high byte:
    // 90 01 must give 400, not -112. Both bytes must exist, as nothing here checks the offset.
    const auto lo = static_cast<unsigned char>(bytes[at]);
    const auto hi = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
}

int16_t file_cell(const std::string& bytes, int k, int i)
{
    // k + 1 steps over the header, which is as long as a block: cell 0 of pattern 0 is at byte
    // 240, cell 5 of pattern 1 at 480 + 10 = 490.
    return word_at(bytes, static_cast<std::size_t>(pattern_block_bytes * (k + 1) + 2 * i));
}

pattern_buffer sample_patterns(const pattern_display_rec& rec)
{
    pattern_buffer buffer = new_pattern_buffer();
    // The whole block is filled, also past the record's used cells. 7 leaves 1 modulo 3, so
    // pattern 0 has cells 0, 3, 6 on and pattern 1 cells 2, 5, 8.
    for (int16_t k = 0; k < rec.no_of_patterns; ++k)
        for (int i = 0; i < pattern_cells; ++i)
            buffer[k].cells[i] = (i * 7 + k) % 3 == 0 ? 1 : -1;
    return buffer;
}

pattern_file_model model_pattern_file(const std::string& bytes)
{
    pattern_file_model m;
    const std::size_t size = bytes.size();
    if (size < 4)
        return m;
    const int16_t rows = word_at(bytes, 0);
    const int16_t cols = word_at(bytes, 2);
    const std::size_t block = pattern_block_bytes;
    // Rounds up, so a short last block counts: 480 bytes give 1 block, 481 give 2. The test guards
    // the unsigned subtraction; a file of 4 to 240 bytes with good counts is taken with no
    // patterns.
    const std::size_t blocks = size > block ? (size - block + block - 1) / block : 0;
    if (rows < 1 || rows > max_pattern_rows || cols < 1 || cols > max_pattern_cols || blocks > pattern_blocks)
        return m;
    m.accepted = true;
    m.rec = geometry(rows, cols, static_cast<int16_t>(blocks));
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::size_t start = block * (k + 1);
        for (std::size_t i = 0; i < static_cast<std::size_t>(pattern_cells); ++i) {
            const std::size_t at = start + 2 * i;
            int16_t cell = 0;
            if (at + 1 < size)
                cell = word_at(bytes, at);
            else if (at < size)
                cell = static_cast<unsigned char>(bytes[at]);  // half a cell: its high byte stays 0
            // A used cell missing from a short block is settled too, starting from 0. Spare cells
            // keep the stored word, and expect_read_as_modelled compares them as well.
            if (static_cast<int>(i) < m.rec.pattern_size)
                cell = settled_cell(cell);
            m.blocks[k].cells[i] = cell;
        }
    }
    return m;
}

void expect_read_as_modelled(const char* name, const pattern_file_model& model)
{
    pattern_display_rec rec{};
    pattern_buffer buffer = new_pattern_buffer();
    const bool read = read_patterns(&rec, name, buffer.get()) != 0;
    if (read != model.accepted)
        fail("%s: read_patterns %s a file it should %s", name, read ? "took" : "refused",
             model.accepted ? "take" : "refuse");
    if (!read)
        return;
    // Compared before the cells, whose loop relies on the model's pattern count.
    if (!same_rec(rec, model.rec))
        fail("%s: read as %d x %d cells (%d used), %d patterns, where the file holds %d x %d, %d patterns", name,
             rec.no_of_rows, rec.no_of_cols, rec.pattern_size, rec.no_of_patterns, model.rec.no_of_rows,
             model.rec.no_of_cols, model.rec.no_of_patterns);
    for (int k = 0; k < model.rec.no_of_patterns; ++k)
        for (int i = 0; i < pattern_cells; ++i)
            if (buffer[k].cells[i] != model.blocks[k].cells[i])
                fail("%s: pattern %d cell %d reads as %d where the file gives %d", name, k + 1, i + 1,
                     buffer[k].cells[i], model.blocks[k].cells[i]);
}

}  // namespace fuzz
