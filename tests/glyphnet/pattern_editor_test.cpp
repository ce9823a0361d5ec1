/*
 * Scripted keys drive the pattern editor, and the tests compare the cells, the cursor position and
 * the screen text that result. A test opens a Session, queues keys, calls one editor function
 * directly and then looks at the pattern, the record and the console. The queued keys have to end
 * with one that leaves the function, because the call takes its input from that queue. Screen
 * positions follow from pattern positions, two characters to a cell, and whole blocks are
 * recognised by the marks that marked_buffer puts in their last spare cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "glyphnet/pattern_display.hpp"
#include "glyphnet/pattern_editor.hpp"

using namespace glyph_test;

namespace {

// Returns 0-based cell numbers counted row by row: with 10 columns, cell 19 is row 2, column 10. A
// cell at 0 is left out just like one at -1, so a test that must tell these two apart has to read
// the cell itself.
std::set<int> on_cells(const pattern_rec& p, int n)
{
    std::set<int> on;
    for (int i = 0; i < n; ++i)
        if (p.cells[i] == 1)
            on.insert(i);
    return on;
}

// Fills just the 100 cells of a 10 by 10 pattern. The 20 spare cells stay 0 from the
// initialisation, which lets EditPattern notice a write beyond the used cells.
pattern_rec all(int16_t v)
{
    pattern_rec p{};
    for (int i = 0; i < 100; ++i)
        p.cells[i] = v;
    return p;
}

}  // namespace

TEST(MoveToPos, WrapsColumnsOverRowEndsAndClampsRows)
{
    Session s;
    const pattern_display_rec rec = geometry(10, 10, 1);
    struct Case {
        int16_t col, row, want_col, want_row;
    };
    const Case cases[] = {
        {11, 2, 1, 3},   // right off row 2: start of row 3
        {11, 10, 10, 10},  // right off the last cell: stays
        {0, 1, 1, 1},    // left off the first cell: stays
        {0, 3, 10, 2},   // left off row 3: end of row 2
        {4, 0, 4, 1},
        {4, 11, 4, 10},
    };
    for (const Case& c : cases) {
        // move_to_pos changes its arguments in place, so it gets copies and the messages can still
        // name the starting position.
        int16_t col = c.col, row = c.row;
        move_to_pos(&rec, &col, &row);
        EXPECT_EQ(col, c.want_col) << c.col << "," << c.row;
        EXPECT_EQ(row, c.want_row) << c.col << "," << c.row;
        // A cell is two characters wide and the grid starts at column 5, row 8. Pattern column 10
        // therefore lies at 2 * 10 + 3 = 23, and pattern row 10 at 10 + 7 = 17.
        EXPECT_EQ(con::where_x(), 2 * c.want_col + 3);
        EXPECT_EQ(con::where_y(), c.want_row + 7);
    }
}

TEST(EditPattern, KeysMoveTheCursorAndChangeCells)
{
    Session s;
    const pattern_display_rec rec = geometry(10, 10, 1);
    using con::scan::del;
    using con::scan::down;
    using con::scan::end;
    using con::scan::home;
    using con::scan::left;
    using con::scan::pgdn;
    using con::scan::pgup;
    using con::scan::right;
    using con::scan::up;
    // One key press or a run of them. A scan other than 0 decides: the extended key is sent and
    // the text is ignored.
    struct Step {
        std::string text;  // ordinary keys
        uint8_t scan;      // or an extended key
    };
    struct Case {
        const char* what;
        int16_t start;
        std::vector<Step> steps;
        std::set<int> on;
        int col, row;  // editing position when leaving
    };
    // The steps start at row 1, column 1. In the Backspace case two Downs lead to row 3, column 1;
    // the key steps back over the row start to row 2, column 10 and clears cell 19 there. In the
    // Space case the cursor goes to column 3, down, home to column 1, up to row 1 and down again,
    // so Enter inverts cell 10 and moves on to column 2.
    const Case cases[] = {
        {"Enter inverts and moves on", -1, {{"\r", 0}}, {0}, 2, 1},
        {"Enter on the last cell stays", -1, {{"", pgdn}, {"", end}, {"\r", 0}}, {99}, 10, 10},
        {"Right wraps to the next row", -1, {{"", end}, {"", right}, {"\r", 0}}, {10}, 2, 2},
        {"Left and Up stop at the first cell", -1, {{"", left}, {"", up}, {"\r", 0}}, {0}, 2, 1},
        {"Backspace at row 3 col 1 clears the end of row 2", 1, {{"", down}, {"", down}, {"\b", 0}},
         [] { std::set<int> all; for (int i = 0; i < 100; ++i) if (i != 19) all.insert(i); return all; }(), 10, 2},
        {"Del clears without moving", 1, {{"", right}, {"", del}}, [] { std::set<int> all; for (int i = 0; i < 100; ++i) if (i != 1) all.insert(i); return all; }(), 2, 1},
        {"Space moves, Home and PgUp return", -1, {{"  ", 0}, {"", down}, {"", home}, {"", pgup}, {"", down}, {"\r", 0}}, {10}, 2, 2},
        {"Upper case and other keys do nothing", -1, {{"NQx", 0}, {"", 82}}, {}, 1, 1},
    };
    for (const Case& c : cases) {
        pattern_rec p = all(c.start);
        for (const Step& st : c.steps) {
            if (st.scan)
                s->ext(st.scan);
            else
                s->keys(st.text);
        }
        // The lower case q ends the edit; the last case shows that an upper case Q does not.
        s->keys("q");
        edit_pattern(&rec, &p, 0);
        EXPECT_EQ(on_cells(p, 100), c.on) << c.what;
        EXPECT_EQ(con::where_x(), 2 * c.col + 3) << c.what;
        EXPECT_EQ(con::where_y(), c.row + 7) << c.what;
        // Editing must not touch the spare cells, which are stored in the file along with the used
        // ones.
        for (int i = 100; i < 120; ++i)
            ASSERT_EQ(p.cells[i], 0) << c.what;
    }
    // The screen follows the cells, and Esc also leaves.
    pattern_rec p = all(-1);
    s->keys("\r\x1b");
    edit_pattern(&rec, &p, 0);
    // Enter turned the first cell on, so its left character at (5,8) is now 0xb2. The second cell
    // begins two columns further right and still shows the off character.
    EXPECT_EQ(cell_at(5, 8).ch, 0xb2);
    EXPECT_EQ(cell_at(7, 8).ch, 0xb0);
}

TEST(AddNoise, InvertsTheShareOfCellsInSinglePrecision)
{
    Session s;
    struct Case {
        std::string keys;
        int rows, cols;
        int flips;
    };
    // The share is taken of the used cells: 50 % of a 4 by 5 pattern is 10 cells. In that case
    // neither abc, nor a bare Enter, nor Esc ends the prompt, and the 50 typed after them is the
    // number that counts.
    const Case cases[] = {
        {"1\r", 10, 10, 0},     // 0.01f is just below 0.01
        {"50\r", 10, 10, 50},
        {"70\r", 10, 10, 69},   // 0.7f is just below 0.7
        {"100\r", 10, 10, 100},
        {"150\r", 10, 10, 100},
        {"0\r", 10, 10, 0},
        {"-5\r", 10, 10, 0},
        {"abc\r\r\x1b" "50\r", 4, 5, 10},  // no number: asked again
        {"12345678901\r", 12, 10, 120},     // cut at 9 characters, then capped at 100 %
    };
    for (const Case& c : cases) {
        const pattern_display_rec rec = geometry(c.rows, c.cols, 1);
        pattern_rec p{};
        for (int i = 0; i < rec.pattern_size; ++i)
            p.cells[i] = -1;
        p.cells[0] = 0;  // inverted into -1, so only cells that became +1 count
        s->keys(c.keys);
        add_noise_to_pattern(&rec, &p, 0);
        EXPECT_EQ(s->pending(), 0u) << c.keys;
        // Cell 0 started at 0 and turns into -1 when inverted, so on_cells misses it and it is
        // added by hand. At 100 % on a 10 by 10 pattern that makes 99 cells on plus this one.
        int flipped = static_cast<int>(on_cells(p, rec.pattern_size).size()) + (p.cells[0] == -1 ? 1 : 0);
        EXPECT_EQ(flipped, c.flips) << c.keys;
        for (int i = rec.pattern_size; i < 120; ++i)
            ASSERT_EQ(p.cells[i], 0) << c.keys;
        EXPECT_TRUE(s->shown(30, 3, "Enter noise percentage (0 <= noise <= 100): ")) << c.keys;
        // The key legend is back on the screen once the prompt is done, and the cursor stands on
        // the first cell: 2 * 1 + 3 = 5 and 1 + 7 = 8.
        EXPECT_EQ(row(21).substr(19), "Arrow keys: Move around pattern.");
        EXPECT_EQ(con::where_x(), 5);
        EXPECT_EQ(con::where_y(), 8);
    }
}

TEST(EditPattern, NoiseReturnsToTheFirstCell)
{
    Session s;
    const pattern_display_rec rec = geometry(10, 10, 1);
    pattern_rec p = all(-1);
    // PgDn goes to the last row and a noise of 0 % changes no cell, so the Enter after it shows
    // where the cursor is. Had it stayed in row 10, cell 90 would be on instead of cell 0.
    s->ext(con::scan::pgdn).keys("n0\r\rq");
    edit_pattern(&rec, &p, 0);
    EXPECT_EQ(on_cells(p, 100), std::set<int>{0});
}

TEST(EditPatternFile, AppendsChangesAndDeletes)
{
    Session s;
    struct Case {
        const char* what;
        int patterns;
        std::string keys;
        std::vector<int> blocks;  // marks of the blocks held afterwards
        std::string shown;        // text seen on some screen
    };
    // In the first case x neither confirms nor cancels, and the d after it deletes block 101, so
    // the later blocks move down by one. In the append case the first q leaves the new pattern and
    // the second the menu; mark 102 was in the buffer before, as marked_buffer marks every block,
    // so appending leaves that spare cell alone. With 8 patterns the x answers the refusal.
    const Case cases[] = {
        {"delete 2 of 5", 5, "d2\rxdq", {100, 102, 103, 104}, "Enter 'd' to delete, or esc to cancel: "},
        {"Esc at the deletion", 5, "d2\r\x1bq", {100, 101, 102, 103, 104}, "Delete a pattern: "},
        {"Esc at the number", 5, "d\x1bq", {100, 101, 102, 103, 104}, "Enter pattern number (1 to 5): "},
        {"append", 2, "a\rqq", {100, 101, 102}, "Input Pattern: Pattern 3 of 3"},
        {"append at 8 is refused", 8, "axq", {100, 101, 102, 103, 104, 105, 106, 107},
         "A pattern file holds at most 8 patterns."},
        {"other keys redraw the menu", 2, "ACbq", {100, 101}, "a: Append a new pattern to this file."},
    };
    for (const Case& c : cases) {
        pattern_display_rec rec = geometry(10, 10, c.patterns);
        pattern_buffer b = marked_buffer(rec);
        // The screens of earlier cases are dropped, so those recorded from here on belong to this
        // case.
        s->waits.clear();
        s->keys(c.keys);
        edit_pattern_file(&rec, b.get());
        EXPECT_EQ(s->pending(), 0u) << c.what;
        // The loop below indexes the blocks by the expected count, so a wrong count ends the test
        // here.
        ASSERT_EQ(rec.no_of_patterns, static_cast<int16_t>(c.blocks.size())) << c.what;
        for (std::size_t k = 0; k < c.blocks.size(); ++k)
            EXPECT_EQ(b[k].cells[119], c.blocks[k]) << c.what << " block " << k;
        EXPECT_TRUE(s->shown_anywhere(c.shown)) << c.what;
        EXPECT_EQ(con::cursor_shape(), con::CursorShape::normal) << c.what;
    }
}

TEST(EditPatternFile, ChangesAPatternInPlaceAndEscKeepsTheBlockCursor)
{
    Session s;
    pattern_display_rec rec = geometry(10, 10, 3);
    pattern_buffer b = marked_buffer(rec);
    // Pattern 3 has cell 2 on from marked_buffer. Enter inverts cell 0, q returns to the menu, and
    // Esc leaves that.
    s->keys("c3\r\rq\x1b");
    edit_pattern_file(&rec, b.get());
    EXPECT_EQ(on_cells(b[2], 100), std::set<int>({0, 2}));
    // A recorded screen is indexed by the same 1-based row numbers as row(): index 8 below and
    // row(8) at the end name the same line.
    EXPECT_EQ(s->waits.front()[3].substr(17), "a: Append a new pattern to this file.");
    EXPECT_EQ(s->waits.front()[6].substr(17), "q: Quit editting of pattern file.");
    EXPECT_EQ(s->waits.front()[8], "Enter response:");
    EXPECT_EQ(con::cursor_shape(), con::CursorShape::block);
    EXPECT_EQ(row(8), "Enter response:");  // Esc leaves the menu on the screen
}

TEST(CreatePatterns, StartEveryBlockFromAllOff)
{
    Session s;
    const pattern_display_rec rec = geometry(2, 3, 3);
    pattern_buffer b = new_pattern_buffer();
    // The keys fall into q, Enter q, and Enter Enter q, one group for each pattern. If pattern 3
    // started as a copy of pattern 2, its first Enter would turn cell 0 off and leave just cell 1
    // on.
    s->keys("q\rq\r\rq");
    create_new_patterns(&rec, b.get());
    EXPECT_EQ(on_cells(b[0], 6), std::set<int>{});
    EXPECT_EQ(on_cells(b[1], 6), std::set<int>{0});
    EXPECT_EQ(on_cells(b[2], 6), std::set<int>({0, 1}));
    EXPECT_EQ(b[2].cells[2], -1);
    // Cell 6 is the first spare cell of a 2 by 3 pattern and block 3 lies behind the three
    // patterns asked for; both keep the 0 of the new buffer.
    EXPECT_EQ(b[2].cells[6], 0);
    EXPECT_EQ(b[3].cells[0], 0);
    EXPECT_TRUE(s->shown(1, 1, "Input Pattern: Pattern 3 of 3"));
}
