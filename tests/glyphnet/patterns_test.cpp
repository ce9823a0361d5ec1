/*
 * Pattern files are written and read back here down to single bytes, and the pattern prompt and
 * the pattern display are checked on the console. A file is a row of 240-byte blocks, first the
 * header and then one block for each pattern. Marked buffers show whether the blocks arrive in
 * place and whether a refused file leaves them alone. Reading and writing return 1 on success; on
 * failure they show a message, wait for a key and return 0, so a key is queued before each call
 * that is meant to fail. File names are relative to the ScratchDir, which therefore has to exist
 * first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fixture.hpp"
#include "glyphnet/pattern_display.hpp"
#include "glyphnet/patterns.hpp"
#include "support/deadline.hpp"
#include "support/pseudo_terminal.hpp"

using namespace glyph_test;

namespace {

// Compares the whole buffer, spare cells and unused blocks included. Both pointers must lead to
// pattern_blocks records.
bool same_blocks(const pattern_rec* a, const pattern_rec* b)
{
    return std::memcmp(a, b, sizeof(pattern_rec) * pattern_blocks) == 0;
}

}  // namespace

TEST(PatternFile, WritesHeaderAndBlocksAndReadsThemBack)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer out = marked_buffer(rec);
    ASSERT_EQ(write_patterns(&rec, "P.DAT", out.get()), 1);

    const std::string bytes = dir.read("P.DAT");
    // Five patterns and the header make 6 blocks, each of 120 cells at 2 bytes.
    ASSERT_EQ(bytes.size(), 6u * 240u);
    // Rows and columns are stored low byte first. The explicit length is needed because the
    // literal contains zero bytes, at which the string would otherwise end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x0a\x00\x0a\x00", 4));
    EXPECT_EQ(bytes.substr(4, 236), std::string(236, '\0'));
    EXPECT_EQ(bytes.substr(240 * 3, 4), std::string("\xff\xff\xff\xff", 4));  // pattern 2: cells 0, 1 off
    EXPECT_EQ(bytes.substr(240 * 3 + 4, 2), std::string("\x01\x00", 2));     // cell 2 on
    // Pattern k starts at 240 * (k + 1), so pattern 2 ends just before byte 960. Its last cell, at
    // byte 958, holds the mark 102, which is 0x66.
    EXPECT_EQ(bytes.substr(240 * 4 - 2, 2), std::string("\x66\x00", 2));     // spare cell 119 as held

    pattern_display_rec back{};
    pattern_buffer in = new_pattern_buffer();
    ASSERT_EQ(read_patterns(&back, "P.DAT", in.get()), 1);
    EXPECT_EQ(back.no_of_rows, 10);
    EXPECT_EQ(back.no_of_cols, 10);
    EXPECT_EQ(back.pattern_size, 100);
    EXPECT_EQ(back.no_of_patterns, 5);
    // Five blocks are compared, as many as the file holds. The other three are marked in the
    // buffer written but not in the one read.
    EXPECT_EQ(std::memcmp(in.get(), out.get(), sizeof(pattern_rec) * 5), 0);
}

TEST(PatternFile, CountsEveryBlockBehindTheHeaderAsAPattern)
{
    Session s;
    ScratchDir dir;
    pattern_rec on{};
    for (int16_t& c : on.cells)
        c = 1;
    struct Case {
        std::string bytes;
        int patterns;
    };
    const std::string two = pattern_file(3, 4, {on, on});
    // The count is rounded up. Header and two blocks take 720 bytes; with 100 more, or just 1
    // more, a third pattern is counted.
    const Case cases[] = {
        {pattern_file(3, 4, {}), 0},
        {two + std::string(100, '\x01'), 3},  // a short last block still counts
        {two + std::string(1, '\x01'), 3},
    };
    for (const Case& c : cases) {
        dir.write("P.DAT", c.bytes);
        pattern_display_rec rec{};
        pattern_buffer b = new_pattern_buffer();
        ASSERT_EQ(read_patterns(&rec, "P.DAT", b.get()), 1) << c.bytes.size();
        EXPECT_EQ(rec.no_of_patterns, c.patterns) << c.bytes.size();
        EXPECT_EQ(rec.pattern_size, 12);
        if (c.patterns == 3) {
            // The bytes of the short third block, behind the header and two full blocks: 820 - 720
            // = 100 in the second case, 1 in the third.
            const std::size_t tail = c.bytes.size() - 720;
            for (std::size_t i = 0; i < pattern_cells; ++i) {
                // Two bytes of 0x01 make the cell 0x0101. A tail of 1 byte fills just the low half
                // of cell 0, which gives 1 and so counts as on. Cells beyond the tail are 0. With
                // 100 bytes, cells 0 to 49 are filled: the first 12 are in use and read as -1,
                // while 12 to 49 keep 0x0101.
                int16_t expected = 2 * i + 1 < tail ? 0x0101 : (2 * i < tail ? 0x0001 : 0);
                if (i < 12 && expected == 0x0101)
                    expected = -1;  // a used cell that is neither on nor off reads as off
                ASSERT_EQ(b[2].cells[i], expected) << "cell " << i << " of a " << tail << "-byte block";
            }
        }
    }
}

TEST(PatternFile, UsedCellsNeitherOnNorOffReadAsOff)
{
    Session s;
    ScratchDir dir;
    struct Case {
        int16_t stored, read;
    };
    // Eight values for the eight used cells of a 2 by 4 pattern. A 0 stays 0; it is not turned
    // into -1 like the other values that are neither on nor off.
    const Case cases[] = {{1, 1}, {-1, -1}, {0, 0}, {25232, -1}, {2, -1}, {-2, -1}, {-32768, -1}, {32767, -1}};
    pattern_rec block{};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        block.cells[i] = cases[i].stored;
    block.cells[pattern_cells - 1] = 25232;  // spare: kept as held
    dir.write("P.DAT", pattern_file(2, 4, {block}));
    pattern_display_rec rec{};
    pattern_buffer b = new_pattern_buffer();
    ASSERT_EQ(read_patterns(&rec, "P.DAT", b.get()), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(b[0].cells[i], cases[i].read) << cases[i].stored;
    EXPECT_EQ(b[0].cells[pattern_cells - 1], 25232);
}

TEST(PatternFile, RefusesFilesThatDoNotFitAndLeavesRecordAndBufferAlone)
{
    Session s;
    ScratchDir dir;
    pattern_rec blank{};
    // The longest name a setup holds: the message must still be read whole,
    // also from the bottom of the screen.
    const std::string name = std::string(60, 'P') + ".DAT";
    // The words and the 64 characters of the name make 77, so they share one row, and the reason
    // goes on the next.
    const std::string first = "Pattern file " + name;
    struct Case {
        const char* what;
        std::string bytes;
        std::string second;  // the row below the name
    };
    // The two short files end before the four bytes of rows and columns. Sizes below 1 get the
    // same message as sizes that are too large. The 9 blocks have a size that fits, so it is their
    // number that is refused.
    const Case cases[] = {
        {"3 bytes", std::string("\x05\x00\x05", 3), "is too short."},
        {"empty", std::string(), "is too short."},
        {"13 rows", pattern_file(13, 10, {blank}), "has 13 rows and 10 columns; at most 12 and 10 fit."},
        {"11 columns", pattern_file(12, 11, {blank}), "has 12 rows and 11 columns; at most 12 and 10 fit."},
        {"negative rows", pattern_file(-32768, 10, {blank}), "has -32768 rows and 10 columns; at most 12 and 10 fit."},
        {"no columns", pattern_file(4, 0, {blank}), "has 4 rows and 0 columns; at most 12 and 10 fit."},
        {"9 blocks", pattern_file(2, 2, std::vector<pattern_rec>(9, blank)), "holds more than 8 patterns."},
    };
    for (const Case& c : cases) {
        for (int cursor_row : {3, 24}) {
            dir.write(name, c.bytes);
            pattern_display_rec rec = geometry(10, 10, 5);
            pattern_buffer b = marked_buffer(rec);
            // A second buffer with the same marks serves as the picture of the first one before
            // the call.
            pattern_buffer before = marked_buffer(rec);
            con::clear();
            con::goto_xy(1, cursor_row);
            s->keys("x");
            EXPECT_EQ(read_patterns(&rec, name.c_str(), b.get()), 0) << c.what;
            // The message starts two rows below the cursor, so from row 3 it starts on row 5. From
            // row 24 that would be row 26; it starts on row 23 instead, which leaves rows 24 and
            // 25 for the reason and the prompt.
            const int top = cursor_row == 3 ? 5 : 23;  // the prompt ends on row 25 at the latest
            EXPECT_EQ(row(top), first) << c.what << " from row " << cursor_row;
            EXPECT_EQ(row(top + 1), c.second) << c.what << " from row " << cursor_row;
            EXPECT_EQ(row(top + 2), "Press key to cancel:") << c.what << " from row " << cursor_row;
            EXPECT_EQ(s->pending(), 0u) << c.what;
            EXPECT_EQ(rec.no_of_rows, 10);
            EXPECT_EQ(rec.no_of_patterns, 5);
            EXPECT_TRUE(same_blocks(b.get(), before.get())) << c.what;
        }
    }
}

TEST(PatternFile, ReadsAFileNamedInUtf8UnderItsCodePage437Name)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer out = marked_buffer(rec);
    ASSERT_EQ(write_patterns(&rec, "P.DAT", out.get()), 1);
    // On disk the name is in UTF-8, where this letter takes the two bytes c3 84. The program is
    // given the single byte 8e, the same letter in code page 437, and has to find the file from
    // that.
    std::rename("P.DAT", "\xc3\x84.DAT");  // Ä.DAT
    pattern_display_rec back{};
    pattern_buffer in = new_pattern_buffer();
    ASSERT_EQ(read_patterns(&back, "\x8e.DAT", in.get()), 1);
    EXPECT_EQ(back.no_of_patterns, 5);
    EXPECT_EQ(std::memcmp(in.get(), out.get(), sizeof(pattern_rec) * 5), 0);
}

TEST(PatternFile, ReportsFilesThatCannotBeOpenedOrCreated)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer b = marked_buffer(rec);
    // Two rows below row 23 would be row 25, but the prompt needs a row under the message, so the
    // message moves up to row 24. From row 5 below there is room, and it appears on row 7.
    con::goto_xy(1, 23);
    s->keys("x");
    EXPECT_EQ(read_patterns(&rec, "NONE.DAT", b.get()), 0);
    EXPECT_EQ(row(24), "Problem opening file NONE.DAT.");  // the message row stops at 24
    EXPECT_EQ(row(25), "Hit key to continue:");
    con::goto_xy(1, 5);
    s->keys("x");
    EXPECT_EQ(write_patterns(&rec, "no/such/dir/P.DAT", b.get()), 0);
    EXPECT_EQ(row(7), "Problem opening file no/such/dir/P.DAT.");
    EXPECT_EQ(row(8), "Hit key to continue:");
    // A write that fails names the file on a row of its own: the longest
    // name fits there.
    const std::string full = std::string(60, 'F') + ".DAT";
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. The link gives it
    // a name of 64 characters, so one call covers both the failed write and the long name.
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    con::clear();
    con::goto_xy(1, 5);
    s->keys("x");
    EXPECT_EQ(write_patterns(&rec, full.c_str(), b.get()), 0);
    EXPECT_EQ(row(7), "Problem writing file");
    EXPECT_EQ(row(8), full + ".");
    EXPECT_EQ(row(9), "Hit key to continue:");
    EXPECT_EQ(s->pending(), 0u);
}

// A FIFO as the pattern file blocked the program in its open, a terminal
// in its read.
TEST(PatternFile, WhatIsNotAnOrdinaryFileIsRefusedWithoutWaiting)
{
    test_support::Deadline deadline;
    Session s;
    ScratchDir dir;
    // Opening a FIFO for reading normally waits until someone opens it for writing, and the other
    // way round. Nobody opens the other end here, so a plain open would not return.
    ASSERT_EQ(::mkfifo("P.DAT", 0644), 0);
    test_support::PseudoTerminal terminal;
    ASSERT_NE(terminal.name(), "");
    struct Case {
        const char* what;
        std::string name;
        bool write;
    };
    // /dev/zero delivers bytes without end, so reading it until the end of the file would not
    // finish either.
    const Case cases[] = {
        {"a FIFO read", "P.DAT", false},
        {"a FIFO written", "P.DAT", true},
        {"a terminal read", terminal.name(), false},
        {"a device without end read", "/dev/zero", false},
    };
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer b = marked_buffer(rec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        con::clear();
        con::goto_xy(1, 5);
        s->keys("x");
        const char* name = c.name.c_str();
        // Each of these is reported like a file that cannot be opened, whether it was to be read
        // or written, and one key answers the message.
        EXPECT_EQ(c.write ? write_patterns(&rec, name, b.get()) : read_patterns(&rec, name, b.get()), 0);
        EXPECT_EQ(row(7), "Problem opening file " + c.name + ".");
        EXPECT_EQ(row(8), "Hit key to continue:");
    }
    EXPECT_EQ(s->pending(), 0u);
}

TEST(PatternFile, WritesNoMoreThanTheBufferHolds)
{
    Session s;
    ScratchDir dir;
    // The record claims 9 patterns while the buffer has 8 blocks. The file gets the header and
    // those 8, which makes 9 blocks; a ninth pattern would have to come from memory behind the
    // buffer.
    pattern_display_rec rec = geometry(2, 2, 9);
    pattern_buffer b = marked_buffer(rec);
    ASSERT_EQ(write_patterns(&rec, "P.DAT", b.get()), 1);
    EXPECT_EQ(dir.read("P.DAT").size(), 9u * 240u);
}

TEST(GetPattern, AcceptsOnlyNumbersInRangeAndShowsTheChoice)
{
    Session s;
    pattern_display_rec rec = geometry(10, 10, 5);
    pattern_buffer b = marked_buffer(rec);
    struct Case {
        std::string keys;
        int16_t result;
        int16_t index;
    };
    // The number typed counts from 1 and the index returned from 0, so 3 gives index 2. In the
    // first case 9, 0, x and an empty line are each refused before the 3 is taken. Letters after a
    // number are ignored, as in 2junk. Esc returns 0 and leaves the index at the -1 it had.
    const Case cases[] = {
        {"9\r0\rx\r\r3\r", 1, 2},
        {"2junk\r", 1, 1},
        {"0000000015\r", 1, 0},  // cut at 9 characters: 000000001
        {"7\r\x1b", 0, -1},
    };
    for (const Case& c : cases) {
        s->keys(c.keys);
        int16_t index = -1;
        EXPECT_EQ(get_pattern(&rec, b.get(), &index), c.result) << c.keys;
        EXPECT_EQ(index, c.index) << c.keys;
        EXPECT_EQ(s->pending(), 0u) << c.keys;
        EXPECT_TRUE(s->shown(1, 5, "Enter pattern number (1 to 5): ")) << c.keys;
        if (c.result) {
            EXPECT_EQ(row(1), "Input Pattern: Pattern " + std::to_string(c.index + 1) + " of 5");
        }
    }
}

TEST(GetPattern, WithNoPatternsOnlyEscLeaves)
{
    Session s;
    pattern_display_rec rec = geometry(10, 10, 0);
    pattern_buffer b = new_pattern_buffer();
    // The range 1 to 0 holds no number, so both 1 and 0 are refused and Esc has to end the prompt.
    // The index keeps its 7.
    s->keys("1\r0\r\x1b");
    int16_t index = 7;
    EXPECT_EQ(get_pattern(&rec, b.get(), &index), 0);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(row(5), "Enter pattern number (1 to 0):");
}

TEST(DisplayPattern, DrawsCaptionLegendGridAndNumbers)
{
    Session s;
    pattern_display_rec rec = geometry(12, 10, 5);
    pattern_rec p{};
    for (int i = 0; i < 120; ++i)
        p.cells[i] = -1;
    // A cell's number is columns * (row - 1) + (column - 1): row 2, column 3 is cell 12, and row
    // 12, column 10 is cell 119.
    p.cells[10 * 1 + 2] = 1;   // row 2, column 3
    p.cells[119] = 1;          // row 12, column 10
    p.cells[0] = 0;            // anything but +1 shows as off
    // The 2 is a 0-based pattern number, shown as Pattern 3. The last two arguments place the key
    // legend: it starts at column 20, behind 19 blanks, and takes rows 21 to 24.
    display_pattern_and_message(&rec, &p, 2, 20, 21);

    EXPECT_EQ(row(1), "Input Pattern: Pattern 3 of 5");
    EXPECT_EQ(row(3), "   -1: \xb0\xb0     1: \xb2\xb2");
    EXPECT_EQ(row(6), "     1 2 3 4 5 6 7 8 910");
    EXPECT_EQ(row(8).substr(0, 2), " 1");
    EXPECT_EQ(row(19).substr(0, 2), "12");
    struct Case {
        int col, row;
        uint8_t ch;
    };
    // Pattern row 2, column 3 covers screen columns 9 and 10 in row 9. The last cell covers 23 and
    // 24 in row 19, and column 25 beside it stays blank.
    const Case cases[] = {
        {5, 8, 0xb0}, {6, 8, 0xb0}, {9, 9, 0xb2}, {10, 9, 0xb2}, {11, 9, 0xb0}, {23, 19, 0xb2}, {24, 19, 0xb2}, {25, 19, ' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell_at(c.col, c.row).ch, c.ch) << c.col << "," << c.row;
    EXPECT_EQ(row(21), std::string(19, ' ') + "Arrow keys: Move around pattern.");
    EXPECT_EQ(row(22), std::string(19, ' ') + "Enter:      Change pattern element.");
    EXPECT_EQ(row(23), std::string(19, ' ') + "n:          Create noisy pattern.");
    EXPECT_EQ(row(24), std::string(19, ' ') + "q:          Quit editing this pattern.");
}
