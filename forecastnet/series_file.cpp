/*
 * Loads quarterly series from text files into fixed-width rows of floats. read_data goes through
 * the active inputs and then the outputs, and read_file_data parses one file, passing over lines
 * before the start and then storing one value per line. The first failure stops the whole load and
 * can leave the blocks partly filled.
 */
#include <cstdio>

#include "console/console.hpp"
#include "forecastnet/ffinctrn.hpp"
#include "runtime/textfile.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"

namespace {

// 79 characters with the line end; a longer line comes in pieces.
constexpr int line_buffer = 80;

int16_t fail(rt::TextFile& file)
{
    // Keeps the message on screen until it has been read.
    wait_key();
    file.close();
    return 0;
}

}  // namespace

int16_t read_file_data(char* file_name, int16_t start_year, int16_t start_qtr, int16_t count, float* row)
{
    rt::TextFile file;
    if (open_input_text_file(file, file_name) == 0)
        return 0;
    con::printf("\r\n\nReading %s...", file_name);
    char line[line_buffer];
    file.gets(line, line_buffer);  // the title
    bool started = false;
    int16_t i = 0;
    while (i < count) {
        if (!file.gets(line, line_buffer))
            break;
        int year = 0;
        int qtr = 0;
        float value = 0.0f;
        // Lines ahead of the start must parse too, and a blank line also fails, since sscanf then
        // returns EOF.
        if (std::sscanf(line, "%d %d %f", &year, &qtr, &value) != 3) {
            con::printf("\r\nProblem reading data file %s", file_name);
            con::put_str("\r\n\nPress key to cancel: ");
            return fail(file);
        }
        // Year and quarter are tested each on its own, not as one date.
        if (!started && year >= start_year && qtr >= start_qtr)
            started = true;
        // The flag stays set: after a start at 1962 quarter 2, 1963 quarter 1 is stored although 1
        // is below 2.
        if (started)
            row[i++] = value;
    }
    // Either the file ended early or no line met the start.
    if (i < count) {
        con::printf("\r\nInsufficient data in file %s to process %d items.", file_name, count);
        con::put_str("\r\n\nPress any key to cancel: ");
        return fail(file);
    }
    file.close();
    return 1;
}

int16_t read_data(ffin_training_rec rec, float* input_block, float* output_block)
{
    const auto count = static_cast<int16_t>(rec.no_of_training_points + rec.no_of_test_points);
    for (int i = 0; i < rec.no_of_input_nodes; ++i) {
        series_file_rec s = rec.input_series[i];
        // Row i begins at float i * 128, so the third series starts at 256.
        if (!read_file_data(s.file_name, s.start_year, s.start_qtr, count, input_block + i * series_row_size))
            return 0;
    }
    for (int j = 0; j < rec.no_of_output_nodes; ++j) {
        series_file_rec s = rec.output_series[j];
        if (!read_file_data(s.file_name, s.start_year, s.start_qtr, count, output_block + j * series_row_size))
            return 0;
    }
    return 1;
}
