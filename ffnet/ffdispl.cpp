#include "ffnet/ffdispl.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "console/console.hpp"
#include "engine_detail.hpp"

int16_t display_factor = 2;
int16_t start_hor_pos = 1;

namespace {

constexpr uint8_t light_shade = 176;
constexpr uint8_t full_block = 219;
constexpr int bar_height = 5;      // cells
constexpr int desired_bottom = 12;  // row
constexpr int error_bottom = 19;    // row

// A cell made whole, so that the run it joins is stored, and read back by
// the console, in cell-sized pieces rather than byte by byte.
con::Cell cell_of(uint8_t ch, uint8_t attr)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::bit_cast<con::Cell>(static_cast<uint16_t>(ch | attr << 8));
    else
        return {ch, attr};
}

// A bar of height cells of full block from bottom upward, light shade above.
// Columns beyond the screen's edge are not drawn.
void draw_bar(int col, int bottom, int height, uint8_t attr)
{
    con::Cell cells[bar_height];
    for (int r = 0; r < bar_height; ++r)
        cells[bar_height - 1 - r] = cell_of(r < height ? full_block : light_shade, attr);
    con::put_cells(col - 1, bottom - bar_height, cells, bar_height, true);
}

// Appends a count as "%3d" would print it.
char* put_count(char* out, int v)
{
    if (v >= 0 && v < 1000) {
        out[0] = v < 100 ? ' ' : static_cast<char>('0' + v / 100);
        out[1] = v < 10 ? ' ' : static_cast<char>('0' + v / 10 % 10);
        out[2] = static_cast<char>('0' + v % 10);
        return out + 3;
    }
    char digits[8];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    for (auto n = r.ptr - digits; n < 3; ++n)
        *out++ = ' ';
    for (const char* p = digits; p != r.ptr; ++p)
        *out++ = *p;
    return out;
}

template <std::size_t n>
char* put(char* out, const char (&text)[n])
{
    std::memcpy(out, text, n - 1);
    return out + n - 1;
}

// The two counter lines are rewritten for every item: formatted by hand and
// written straight into the cells, as "Right:  %3d              Wrong: %3d"
// and "Last Right:  %3d         Last Wrong: %3d" at their places.
template <std::size_t n1, std::size_t n2>
void show_counts(int col, int row, const char (&first)[n1], int a, const char (&second)[n2], int b, uint8_t attr)
{
    char line[n1 + n2 + 16];
    char* p = put(line, first);
    p = put_count(p, a);
    p = put(p, second);
    p = put_count(p, b);
    *p = '\0';
    con::put_text(col - 1, row - 1, line, attr);
}

}  // namespace

int16_t scale(float x)
{
    // ceil(v) >= m exactly when v > m - 1: the height is the number of the
    // steps 0 .. 4 that v passes, which also gives 0 for NaN.
    const double v = 5.0 * static_cast<double>(x) - 0.5;
    return static_cast<int16_t>((v > 0.0) + (v > 1.0) + (v > 2.0) + (v > 3.0) + (v > 4.0));
}

void setup_screen(ff_setup_rec setup, training_display_rec d)
{
    con::clear();
    con::text_color(con::white);
    con::goto_xy(1, 1);
    con::printf("Iteration: %ld", static_cast<long>(d.iteration));
    if (setup.shuffle) {
        con::goto_xy(28, 1);
        con::printf("Shuffled Input");
    }
    con::goto_xy(49, 1);
    con::printf("Error Threshold: %8.6f", setup.error_threshold);
    con::goto_xy(10, 22);
    con::printf("High water mark: %3d Right (out of %d).", d.high_water_mark, d.no_of_items);
    con::text_color(con::yellow);
    display_factor = setup.no_of_outputs > 40 ? 1 : 2;
    start_hor_pos = static_cast<int16_t>(35 - (setup.no_of_outputs / 2) * display_factor);
    if (start_hor_pos < 1)
        start_hor_pos = 1;
    con::goto_xy(start_hor_pos, 7);
    con::printf("Desired output: ");
    con::goto_xy(start_hor_pos, 14);
    con::printf("Error: ");
}

// Once a pass: what "%ld", "%3d" and "%22s" would print there, without the
// formatting machinery.
void reset_screen(training_display_rec d)
{
    const uint8_t attr = con::current_attr();
    char text[24];
    *std::to_chars(text, text + sizeof text - 1, static_cast<long>(d.iteration)).ptr = '\0';
    con::put_text(11, 0, text, attr);
    *put_count(text, d.high_water_mark) = '\0';
    con::put_text(26, 21, text, attr);
    con::put_text(9, 23, "                      ", attr);
    con::goto_xy(1, 25);
}

void display_results(ff_setup_rec setup, training_display_rec d, f_vector target, f_vector outputs)
{
    ffnet_detail::display_results(setup, d, target, outputs);
}

void ffnet_detail::display_results(const ff_setup_rec& setup, const training_display_rec& d, f_vector target,
                                   f_vector outputs)
{
    const uint8_t attr = con::current_attr();
    show_counts(25, 3, "Right:  ", d.right, "              Wrong: ", d.wrong, attr);
    show_counts(20, 5, "Last Right:  ", d.last_right, "         Last Wrong: ", d.last_wrong, attr);
    for (int k = 1; k <= setup.no_of_outputs; ++k) {
        const int col = display_factor * k + start_hor_pos;
        if (col > con::screen_cols)
            break;
        draw_bar(col, desired_bottom, scale(target[k]), attr);
        draw_bar(col, error_bottom, scale(std::fabs(target[k] - outputs[k])), attr);
    }
    con::goto_xy(1, 25);
}
