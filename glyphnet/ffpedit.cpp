/*
 * Edits an existing pattern file and saves the result under the new data file name. edit_data_file
 * checks both names, asks for confirmation and holds the buffer, while load_edit_and_save reads,
 * edits and writes through it. The dimensions come from the record after the read, not from the
 * setup.
 */
#include "glyphnet/ffpedit.hpp"

#include "console/console.hpp"
#include "glyphnet/pattern_editor.hpp"
#include "util/prcs.hpp"

namespace {

// The output name is checked only once the input name has passed.
bool names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.data_file_name[0], "\r\nData file name is blank.\r\n") &&
           !refuse(!setup.new_data_file_name[0], "\r\nOutput Data file name is blank.\r\n");
}

// Kept apart from its caller so that each early return still leads to the buffer release and the
// text mode reset there.
void load_edit_and_save(const ff_setup_rec& setup, pattern_display_rec* rec, pattern_rec* buffer)
{
    if (!read_patterns(rec, setup.data_file_name, buffer))
        return;
    con::printf("\r\nThere are %d patterns, each with %d rows, and %d columns.\r\n", rec->no_of_patterns,
                rec->no_of_rows, rec->no_of_cols);
    con::put_str("Press any key to continue (esc to cancel): ");
    // Esc here drops the loaded patterns before anything is written.
    if (wait_key() == 27)
        return;
    // The edits are made in the buffer, which is what write_patterns then saves.
    edit_pattern_file(rec, buffer);
    con::clear();
    con::goto_xy(1, 5);
    con::put_str("Writing patterns to file...");
    if (write_patterns(rec, setup.new_data_file_name, buffer)) {
        con::goto_xy(1, 8);
        con::printf("New patterns saved to file %s.", setup.new_data_file_name);
        con::goto_xy(1, 10);
        con::put_str("Press key to continue: ");
        wait_key();
    }
}

}  // namespace

void edit_data_file(ff_setup_rec setup, pattern_display_rec* rec)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 5);
    con::put_str("Edit Pattern Data File");
    con::goto_xy(1, 7);
    if (!names_given(setup))
        return;
    con::goto_xy(1, 7);
    con::printf("Name of Pattern File to be Edited: %s", setup.data_file_name);
    con::goto_xy(1, 9);
    con::printf("File Name for Storing New Pattern Data: %s", setup.new_data_file_name);
    con::goto_xy(1, 12);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;
    con::clear();
    pattern_buffer buffer = new_pattern_buffer();
    load_edit_and_save(setup, rec, buffer.get());
    buffer.reset();
    con::restore_text_mode();
}
