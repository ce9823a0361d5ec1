/*
 * Loads a text file of training or test items and maps its values between data units and the
 * network's ranges. process_training_file checks the counts line against the setup, reads the
 * bounds, works out the number of items from the bytes left, and fills the 1-based vectors and
 * matrices of a training_set_rec. Two flags in that record tell free_training_pointers what a load
 * got as far as allocating, so the caller frees it after a failed or cancelled load too.
 * Normalizing comes after loading; denormalize_output uses the same bounds to turn network outputs
 * back into data units.
 */
#include "ffnet/trnprocs.hpp"

#include <cmath>
#include <cstdio>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "util/files.hpp"

training_set_rec g_tr_rec;

namespace {

constexpr int line_buffer = 255;  // a line of up to 253 characters, its "\n" and the NUL
constexpr int32_t max_items = 32767;

bool read_line(rt::TextFile& f, char* buf) { return f.gets(buf, line_buffer) != nullptr; }

// The first number on the next line. A line without one fails the read, as
// a missing line does.
bool read_value(rt::TextFile& f, float* value)
{
    char buf[line_buffer];
    return read_line(f, buf) && std::sscanf(buf, "%f", value) == 1;
}

bool read_values(rt::TextFile& f, f_vector v, int n)
{
    for (int i = 1; i <= n; ++i)
        if (!read_value(f, &v[i]))
            return false;
    return true;
}

bool read_header(rt::TextFile& f)
{
    char buf[line_buffer];
    return read_line(f, buf);
}

// The && chain fixes the order of the file, the one write_training_header writes: heading, input
// minima, output minima, heading, input maxima, output maxima, heading. The headings are skipped
// unread, and the file is left at the first data line.
bool read_bounds(rt::TextFile& f, training_set_rec* ts, int16_t n_in, int16_t n_out)
{
    return read_header(f) && read_values(f, ts->in_min, n_in) && read_values(f, ts->out_min, n_out) &&
           read_header(f) && read_values(f, ts->in_max, n_in) && read_values(f, ts->out_max, n_out) &&
           read_header(f);
}

// Items from the bytes left and the length of the first data line, which
// every data line shares. -1 when the count cannot be represented.
int32_t count_items(rt::TextFile& f, int32_t rest, int16_t n_in, int16_t n_out)
{
    const long start = f.tell();
    char buf[line_buffer];
    if (start < 0 || !read_line(f, buf))
        return -1;
    const long line_length = f.tell() - start;
    // Back to the start of the first data line, since read_items has to read it again.
    if (!f.seek(start))
        return -1;
    // Each value has its own line: with 3 inputs, 1 output and 8-byte lines an item takes 32
    // bytes, so 320 bytes left make 10 items. The division drops an incomplete item at the end.
    const long item_size = static_cast<long>(n_in + n_out) * line_length;
    if (item_size <= 0)
        return -1;
    const long items = rest / item_size;
    return items > max_items ? -1 : static_cast<int32_t>(items);
}

bool read_items(rt::TextFile& f, training_set_rec* ts, int16_t n_in, int16_t n_out)
{
    for (int item = 1; item <= ts->no_of_items; ++item) {
        if (!read_values(f, ffnet_detail::row_vector(ts->inputs, item), n_in) ||
            !read_values(f, ffnet_detail::row_vector(ts->targets, item), n_out))
            return false;
    }
    return true;
}

// Everything after the open file has passed its counts check; false when
// the file ends early or its layout cannot be read.
bool read_contents(rt::TextFile& f, int32_t size, int16_t n_in, int16_t n_out, training_set_rec* ts)
{
    con::printf("\r\nReading training/test items...\r\n");
    ts->in_max = allocate_f_vector(1, n_in);
    ts->in_min = allocate_f_vector(1, n_in);
    ts->out_max = allocate_f_vector(1, n_out);
    ts->out_min = allocate_f_vector(1, n_out);
    // Set before the first read that can fail, so that free_training_pointers releases the vectors
    // after an early return.
    ts->vectors_allocated = 1;
    if (!read_bounds(f, ts, n_in, n_out))
        return false;
    const long position = f.tell();
    if (position < 0)
        return false;
    const int32_t rest = size - static_cast<int32_t>(position);
    // A file that ends after its headings is accepted: 0 items, and no matrices allocated.
    if (rest <= 0)
        return true;
    const int32_t items = count_items(f, rest, n_in, n_out);
    if (items < 0)
        return false;
    ts->no_of_items = static_cast<int16_t>(items);
    ts->inputs = matrix2d(1, ts->no_of_items, 1, n_in);
    ts->targets = matrix2d(1, ts->no_of_items, 1, n_out);
    ts->norm_targets = matrix2d(1, ts->no_of_items, 1, n_out);
    ts->matrices_allocated = 1;
    return read_items(f, ts, n_in, n_out);
}

void next_line_below(const char* fmt, int value)
{
    con::goto_xy(1, con::where_y() + 2);
    con::printf(fmt, value);
}

}  // namespace

// Returns 1 when the counts agree; otherwise waits for a key and returns 0. The white space at the
// end of the scan format also takes the line break, so the next read starts at the first heading.
int16_t check_network_size(int16_t n_in, int16_t n_out, rt::TextFile& file, int16_t row)
{
    // A counts line that does not scan as two integers never agrees.
    int file_in = 0;
    int file_out = 0;
    const bool scanned = file.scanf("%d  %d\n", &file_in, &file_out) == 2;
    con::goto_xy(1, row);
    con::printf("No. of input nodes: %d", file_in);
    con::goto_xy(1, row + 2);
    con::printf("No. of output nodes: %d", file_out);
    con::printf("\r\nSetup inputs: %d  outputs:  %d  \r\n", n_in, n_out);
    if (scanned && file_in == n_in && file_out == n_out && ffnet_detail::node_count_ok(n_in) &&
        ffnet_detail::node_count_ok(n_out))
        return 1;
    con::goto_xy(1, row + 6);
    con::printf("These numbers do not agree with setup.\r\nPress any key to cancel: ");
    con::get_key();
    return 0;
}

void write_training_header(rt::TextFile& file, int16_t n_in, int16_t n_out, const training_bounds& bounds,
                           const char* in_format, const char* out_format)
{
    auto values = [&file](std::span<const float> v, const char* format) {
        for (const float x : v)
            file.printf(format, static_cast<double>(x));
    };
    file.printf("%3d  %2d\n", n_in, n_out);
    file.printf("minimum\n");
    values(bounds.in_min, in_format);
    values(bounds.out_min, out_format);
    file.printf("maximum\n");
    values(bounds.in_max, in_format);
    values(bounds.out_max, out_format);
    file.printf("training data\n");
}

// Clears *ts without freeing what it held, so a loaded record must be freed first. Returns 0 on
// failure and also on Esc at the end, when the items are already in memory.
int16_t process_training_file(const char* name, int16_t n_in, int16_t n_out, training_set_rec* ts)
{
    *ts = training_set_rec{};
    con::clear();
    con::goto_xy(1, 5);
    rt::TextFile f;
    const int32_t size = open_input_text_file(f, name);
    if (size == 0)
        return 0;
    if (!check_network_size(n_in, n_out, f, 7))
        return 0;
    if (!read_contents(f, size, n_in, n_out, ts))
        return 0;
    f.close();
    con::goto_xy(1, con::where_y() + 2);
    con::printf("Done.");
    next_line_below("%d training items processed.", ts->no_of_items);
    con::goto_xy(1, con::where_y() + 2);
    con::printf("Press key to continue (esc to cancel): ");
    return con::get_key() == 27 ? 0 : 1;
}

// x and y may be the same vector, as each element is read before it is written. With bounds 10 and
// 20, range 0.8 and low 0.1, 15 gives 0.5, while 25 is held at 0.9 and 5 at 0.1. Bounds that
// practically coincide leave nothing to divide by, so the value goes to the middle of the range.
void normalize_data(f_vector x, f_vector y, int16_t n, f_vector max, f_vector min, float range, float low)
{
    for (int i = 1; i <= n; ++i) {
        const float v = x[i];
        const double d = std::fabs(static_cast<double>(max[i]) - static_cast<double>(min[i]));
        if (d > zero_check) {
            if (v >= max[i]) {
                y[i] = range + low;
            } else if (v <= min[i]) {
                y[i] = low;
            } else {
                const float t = (v - min[i]) / (max[i] - min[i]);
                y[i] = t * range + low;
            }
        } else {
            y[i] = range * 0.5f + low;
        }
    }
}

// Overwrites the inputs in place but keeps the targets raw, their scaled values going to
// norm_targets. The record is a copy whose pointers reach the caller's rows, so a second call
// would scale the inputs twice.
void normalize_training_set(int16_t n_in, int16_t n_out, float in_range, float in_low, float out_range, float out_low,
                            training_set_rec ts)
{
    using ffnet_detail::row_vector;
    for (int item = 1; item <= ts.no_of_items; ++item) {
        const f_vector in = row_vector(ts.inputs, item);
        normalize_data(in, in, n_in, ts.in_max, ts.in_min, in_range, in_low);
        normalize_data(row_vector(ts.targets, item), row_vector(ts.norm_targets, item), n_out, ts.out_max, ts.out_min,
                       out_range, out_low);
    }
}

void denormalize_output(f_vector y, f_vector x, int16_t n, float range, float low, training_set_rec ts)
{
    // A zero output range maps every target onto low, so an output says
    // nothing about where in [out_min, out_max] it lies: the middle.
    const bool degenerate = !(std::fabs(range) > zero_check);
    for (int i = 1; i <= n; ++i) {
        const float t = degenerate ? 0.5f : (y[i] - low) / range;
        x[i] = ts.out_min[i] + (ts.out_max[i] - ts.out_min[i]) * t;
    }
}

void free_training_pointers(training_set_rec* ts)
{
    if (ts->matrices_allocated) {
        free_matrix2d(ts->inputs, 1, 1);
        free_matrix2d(ts->targets, 1, 1);
        free_matrix2d(ts->norm_targets, 1, 1);
    }
    if (ts->vectors_allocated) {
        free_f_vector(ts->in_max, 1);
        free_f_vector(ts->in_min, 1);
        free_f_vector(ts->out_max, 1);
        free_f_vector(ts->out_min, 1);
    }
    // Cleared so that a second call frees nothing.
    ts->matrices_allocated = 0;
    ts->vectors_allocated = 0;
}
