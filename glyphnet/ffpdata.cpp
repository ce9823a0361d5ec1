/*
 * Creates a new set of patterns and saves it to the file named in the setup. create_new_data_file
 * shows the dimensions from the record, has the patterns entered into a buffer, offers one round
 * of editing and then writes them out. The buffer is held here and lent to the editor and the
 * writer as a plain pointer.
 */
#include "glyphnet/ffpdata.hpp"

#include "console/console.hpp"
#include "glyphnet/pattern_editor.hpp"
#include "util/prcs.hpp"

namespace {

// Keys other than Y and N, Esc included, repeat the question at the same place.
bool wants_changes()
{
    for (;;) {
        con::goto_xy(1, 5);
        con::put_str("Do want to make any changes before saving? Y/N: ");
        const int key = wait_key();
        if (key == 'Y' || key == 'y')
            return true;
        if (key == 'N' || key == 'n')
            return false;
    }
}

}  // namespace

void create_new_data_file(ff_setup_rec setup, pattern_display_rec* rec)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 5);
    con::put_str("Create New Pattern Data File");
    con::goto_xy(1, 7);
    if (refuse(!setup.new_data_file_name[0], "\r\nOutput Data file name is blank.\r\n"))
        return;
    con::goto_xy(1, 7);
    con::printf("File Name for Storing New Pattern Data: %s", setup.new_data_file_name);
    con::goto_xy(1, 9);
    con::printf("Number of Pattern Rows: %d", rec->no_of_rows);
    con::goto_xy(1, 10);
    con::printf("Number of Pattern Columns: %d", rec->no_of_cols);
    con::goto_xy(1, 11);
    con::printf("Number of Patterns: %d", rec->no_of_patterns);
    // Derived from the dimensions before any pattern is made: 7 rows of 5 columns give 35. It goes
    // into the caller's record, so it stays even after Esc.
    rec->pattern_size = static_cast<int16_t>(rec->no_of_rows * rec->no_of_cols);
    con::goto_xy(1, 14);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;

    pattern_buffer buffer = new_pattern_buffer();
    create_new_patterns(rec, buffer.get());
    con::clear();
    if (wants_changes())
        edit_pattern_file(rec, buffer.get());

    con::clear();
    con::goto_xy(1, 5);
    con::put_str("Writing patterns to file...");
    // A failed write skips the success message but still reaches the cleanup below.
    if (write_patterns(rec, setup.new_data_file_name, buffer.get())) {
        con::goto_xy(1, 8);
        con::printf("Patterns saved to file %s.", setup.new_data_file_name);
        con::goto_xy(1, 10);
        con::put_str("Press key to continue: ");
        wait_key();
    }
    buffer.reset();
    con::restore_text_mode();
}
