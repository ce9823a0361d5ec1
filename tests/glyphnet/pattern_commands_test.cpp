/*
 * Tests the two commands that produce pattern files: create_new_data_file, which draws patterns
 * from nothing, and edit_data_file, which loads an existing file and saves the result under a new
 * name. Each test scripts a whole dialog, so one string of keys passes through the prompts, the
 * cell editor and the file editor in turn. A pending count of zero shows that the dialog consumed
 * exactly these keys. The saved file is then checked by size, by reading it back or by comparing
 * blocks. A block holds 120 cells of 2 bytes, and the header takes one block as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "fixture.hpp"
#include "glyphnet/ffpdata.hpp"
#include "glyphnet/ffpedit.hpp"

using namespace glyph_test;

namespace {

ff_setup_rec names(const std::string& data, const std::string& new_data)
{
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    set_name(setup.data_file_name, data);
    set_name(setup.new_data_file_name, new_data);
    return setup;
}

}  // namespace

TEST(NewData, DrawsEveryPatternAndSavesHeaderAndBlocks)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(2, 3, 3);
    rec.pattern_size = 0;  // recomputed before the patterns are made
    // continue; pattern 1 untouched, pattern 2 first cell on, pattern 3
    // last cell on; no changes; the closing key.
    s->keys(" q\rq").ext(con::scan::pgdn).ext(con::scan::end).keys("\rqxn ");
    // The x before the n is no answer to the Y/N question, which must keep waiting.
    create_new_data_file(names("", "NEW.DAT"), &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 5, "Create New Pattern Data File"));
    EXPECT_TRUE(s->shown(1, 7, "File Name for Storing New Pattern Data: NEW.DAT"));
    EXPECT_TRUE(s->shown(1, 9, "Number of Pattern Rows: 2"));
    EXPECT_TRUE(s->shown(1, 10, "Number of Pattern Columns: 3"));
    EXPECT_TRUE(s->shown(1, 11, "Number of Patterns: 3"));
    EXPECT_TRUE(s->shown(1, 14, "Press any key to continue (esc to cancel): "));
    EXPECT_TRUE(s->shown(1, 5, "Do want to make any changes before saving? Y/N: "));
    EXPECT_TRUE(s->shown(1, 8, "Patterns saved to file NEW.DAT."));
    EXPECT_TRUE(s->shown(1, 10, "Press key to continue: "));
    EXPECT_EQ(rec.pattern_size, 6);

    const std::string bytes = dir.read("NEW.DAT");
    ASSERT_EQ(bytes.size(), 4u * 240u);
    pattern_display_rec back{};
    pattern_buffer b = new_pattern_buffer();
    ASSERT_EQ(read_patterns(&back, "NEW.DAT", b.get()), 1);
    EXPECT_EQ(back.no_of_patterns, 3);
    // The seventh column lies just past the 2 x 3 cells of the pattern. It must stay 0, not -1,
    // because only used cells are set to off. PgDn and End lead to row 2, column 3, which is cell
    // 5.
    const int16_t expected[3][7] = {
        {-1, -1, -1, -1, -1, -1, 0},
        {1, -1, -1, -1, -1, -1, 0},
        {-1, -1, -1, -1, -1, 1, 0},
    };
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(b[k].cells[i], expected[k][i]) << k << " " << i;
    EXPECT_EQ(con::current_attr(), con::lightgray);  // text mode restored
}

TEST(NewData, ChangesBeforeSavingGoThroughTheFileEditor)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(2, 2, 2);
    // The space continues, two q leave the two new patterns unchanged, and the capital Y is
    // accepted as yes. In the file editor a appends a third pattern, the next q leaves it and the
    // last q quits; the final space closes the command. The file then has a header and three
    // blocks.
    s->keys(" qqYaqq ");
    create_new_data_file(names("", "NEW.DAT"), &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(rec.no_of_patterns, 3);
    EXPECT_EQ(dir.read("NEW.DAT").size(), 4u * 240u);
}

TEST(NewData, BlankNameAndEscCreateNothing)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec rec = geometry(2, 2, 2);
    s->keys("x");
    create_new_data_file(names("", ""), &rec);
    EXPECT_EQ(row(8), "Output Data file name is blank.");
    EXPECT_EQ(row(9), "Press key to cancel:");
    // The second call has a name but is cancelled at its first prompt, so the file check after it
    // covers both ways out.
    s->keys("\x1b");
    create_new_data_file(names("", "NEW.DAT"), &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("NEW.DAT")));
}

TEST(EditData, LoadsEditsAndSavesUnderTheNewNameOnly)
{
    Session s;
    ScratchDir dir;
    pattern_display_rec src = geometry(8, 6, 3);
    pattern_buffer marked = marked_buffer(src);
    ASSERT_EQ(write_patterns(&src, "SRC.DAT", marked.get()), 1);
    const std::string source_bytes = dir.read("SRC.DAT");

    // The geometry differs from the file in every field, so the 8 rows, 6 columns and size 48
    // found afterwards must come from loading.
    pattern_display_rec rec = geometry(10, 10, 5);
    // Two spaces pass the prompts before and after loading. Then d1 and Enter choose the first
    // pattern, the second d confirms the deletion, q quits the editor and the last space closes
    // the command.
    s->keys("  d1\rdq ");
    edit_data_file(names("SRC.DAT", "OUT.DAT"), &rec);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_TRUE(s->shown(1, 5, "Edit Pattern Data File"));
    EXPECT_TRUE(s->shown(1, 7, "Name of Pattern File to be Edited: SRC.DAT"));
    EXPECT_TRUE(s->shown(1, 9, "File Name for Storing New Pattern Data: OUT.DAT"));
    EXPECT_TRUE(s->shown(1, 12, "Press any key to continue (esc to cancel): "));
    EXPECT_TRUE(s->shown(1, 2, "There are 3 patterns, each with 8 rows, and 6 columns."));
    EXPECT_TRUE(s->shown(1, 3, "Press any key to continue (esc to cancel): "));
    EXPECT_TRUE(s->shown(1, 8, "New patterns saved to file OUT.DAT."));
    EXPECT_EQ(rec.no_of_rows, 8);
    EXPECT_EQ(rec.no_of_cols, 6);
    EXPECT_EQ(rec.pattern_size, 48);
    EXPECT_EQ(rec.no_of_patterns, 2);
    EXPECT_EQ(dir.read("SRC.DAT"), source_bytes);
    const std::string out = dir.read("OUT.DAT");
    ASSERT_EQ(out.size(), 3u * 240u);
    // Once pattern 1 is deleted, the first saved block, at 240, must equal the second block of the
    // source, at 480. Comparing 240 bytes includes the marked spare cell, so a block has to move
    // as a whole.
    EXPECT_EQ(out.substr(240, 240), source_bytes.substr(480, 240));
}

TEST(EditData, EndsEarlyOnBlankNamesEscAndMissingFiles)
{
    Session s;
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string data, new_data, keys;
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"no source name", "", "OUT.DAT", "x", 8, "Data file name is blank."},
        {"no output name", "SRC.DAT", "", "x", 8, "Output Data file name is blank."},
        {"Esc before loading", "SRC.DAT", "OUT.DAT", "\x1b", 12, "Press any key to continue (esc to cancel):"},
        {"source missing", "NONE.DAT", "OUT.DAT", " x", 3, "Problem opening file NONE.DAT."},
    };
    for (const Case& c : cases) {
        pattern_display_rec rec = geometry(10, 10, 5);
        s->waits.clear();
        s->keys(c.keys);
        edit_data_file(names(c.data, c.new_data), &rec);
        EXPECT_EQ(s->pending(), 0u) << c.what;
        EXPECT_TRUE(s->shown(1, c.row, c.text)) << c.what;
        // The count must still be the caller's 5, even when loading was attempted and failed.
        EXPECT_EQ(rec.no_of_patterns, 5) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("OUT.DAT"))) << c.what;
    }
}
