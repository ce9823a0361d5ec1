/*
 * Writes a training file in which each item pairs a point of the map's orbit from (0, 0) with its
 * successor. The orbit is not stored but computed three times: to check that its values fit, to
 * find the bounds, and to write the items. The check comes before the file is opened, so a refused
 * orbit leaves an existing file alone.
 */
#include "orbitnet/dyncreat.hpp"

#include <cmath>
#include <cstdio>

#include "console/console.hpp"
#include "ffnet/trnprocs.hpp"
#include "runtime/textfile.hpp"
#include "util/files.hpp"
#include "util/grset.hpp"
#include "util/prcs.hpp"

namespace {

// The reader counts the items from the length of the first data line, so
// every value must keep the 10-character field of "%10.7f".
bool fits_field(float v)
{
    // Needed besides the length test: an infinity prints as "inf" padded to 10 characters and
    // would pass it.
    if (!std::isfinite(v))
        return false;
    char text[64];
    // Two digits before the point fit, or one with a minus sign: 99.5 and -9.5 give 10 characters,
    // 100 and -10 give 11.
    return std::snprintf(text, sizeof text, "%10.7f", static_cast<double>(v)) == 10;
}

bool orbit_fits(int16_t n)
{
    float x = 0.0f;
    float y = 0.0f;
    for (int i = 0; i < n; ++i) {
        float x_next = 0.0f;
        float y_next = 0.0f;
        dyn_f(x, y, &x_next, &y_next);
        if (!fits_field(x_next) || !fits_field(y_next))
            return false;
        x = x_next;
        y = y_next;
    }
    return true;
}

void refuse_orbit()
{
    con::clear();
    con::goto_xy(1, 5);
    con::put_str("Determining max and min...");
    con::goto_xy(1, 7);
    con::put_str("This system diverges.  Press key to cancel: ");
    wait_key();
    con::restore_text_mode();
}

constexpr const char* value_format = "%10.7f\n";

void put_value(rt::TextFile& file, float v) { file.printf(value_format, static_cast<double>(v)); }

// 15% of the span on each side; the product is rounded to float.
void widen(float& low, float& high)
{
    // Taken before either bound moves, so both sides get the same margin: -1 to 1 gives 0.3 and
    // becomes -1.3 to 1.3.
    const float margin = static_cast<float>((high - low) * 0.15);
    high = high + margin;
    low = low - margin;
}

}  // namespace

void create_training_file(ff_setup_rec setup, dyn_setup_rec d)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 5);
    con::put_str("Dynamical System: Create Training File");
    int row = 5;
    display_dyn_param(d, &row);
    con::goto_xy(1, row);
    con::printf("No. of Training Items: %d", d.no_of_items);
    con::goto_xy(1, row + 2);
    con::printf("Output Training File Name: %s\r\n\n", setup.training_file_name);
    con::put_str("Hit key to start (esc to cancel): ");
    if (wait_key() == 27)
        return;

    const int16_t n = d.no_of_items;
    if (!orbit_fits(n)) {
        refuse_orbit();
        return;
    }

    con::clear();
    rt::TextFile file;
    if (!open_output_text_file(file, setup.training_file_name))
        return;

    con::clear();
    con::goto_xy(1, 5);
    con::put_str("Determining max and min...");
    float x = 0.0f;
    float y = 0.0f;
    xy_range range;
    for (int i = 0; i < n; ++i) {
        float x_next = 0.0f;
        float y_next = 0.0f;
        dyn_f(x, y, &x_next, &y_next);
        range.take_in(x_next, y_next);
        x = x_next;
        y = y_next;
    }
    widen(range.x_min, range.x_max);
    widen(range.y_min, range.y_max);

    con::put_str("\r\nWriting training file...\r\n\n");
    // A point and its successor share the bounds of the orbit.
    const float low[] = {range.x_min, range.y_min};
    const float high[] = {range.x_max, range.y_max};
    write_training_header(file, 2, 2, {low, low, high, high}, value_format, value_format);

    // Restarts at the same point as the bounds pass, so the values written are those the bounds
    // were taken from.
    x = 0.0f;
    y = 0.0f;
    for (int i = 0; i < n; ++i) {
        float x_next = 0.0f;
        float y_next = 0.0f;
        dyn_f(x, y, &x_next, &y_next);
        // One value per line, four lines per item. Each successor is the next item's input, so 3
        // items cover 4 points in 12 lines.
        put_value(file, x);
        put_value(file, y);
        put_value(file, x_next);
        put_value(file, y_next);
        x = x_next;
        y = y_next;
    }
    if (close_output_text_file(file, setup.training_file_name)) {
        con::put_str("\r\nDone.  Press key to clear.");
        wait_key();
    }
    con::restore_text_mode();
}
