/*
 * Creates, fills, saves, loads and lists the two weight matrices of a network. In memory a row
 * belongs to the node a weight comes from and a column to the node it leads to, both counted from
 * 1, with one extra input row for the bias. Files and listings go the other way round, gathering
 * all weights that lead to one node, so reading and writing must keep the same loop order. A file
 * opens with a header line that has to agree with the setup before a single weight is read. Saving
 * formats the numbers through a buffer of its own, which must be emptied before the file is
 * closed.
 */
#include "ffnet/ffwts.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "console/console.hpp"
#include "engine_detail.hpp"
#include "runtime/heap.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"

namespace {

constexpr int header_buffer = 80;  // the header line: at most 79 characters
constexpr int per_print_line = 5;  // weights per line of the printed listing

// Waits for a key so that the message can be read, then ends the program. Since it does not
// return, take never hands out a null pointer and its callers need no test.
[[noreturn]] void allocation_failed(const char* message)
{
    con::clear();
    con::goto_xy(1, 5);
    con::printf("%s", message);
    con::get_key();
    con::fatal_exit(1);
}

void* take(std::size_t count, std::size_t size, const char* failure)
{
    void* p = rt::block_alloc(count * size);
    if (!p)
        allocation_failed(failure);
    return p;
}

// Stretches frand's result about 0: a draw of 0.25 with a weight_range of 2 gives 2 * (0.5 - 1) =
// -1. With random 0 nothing is drawn, so the random sequence stays where it was.
double fill_value(ff_setup_rec setup, int16_t random)
{
    return random ? setup.weight_range * (frand() * 2.0 - 1) : 0.0;
}

// Blanks 14 columns first, the length of "10 of 10 done.", so that a shorter text leaves no
// remains of a longer one. The format must take two ints.
void show_progress(int row, const char* fmt, int done, int of)
{
    con::goto_xy(8, row);
    con::printf("%14s", "");
    con::goto_xy(8, row);
    con::printf(fmt, done, of);
}

void print_label(int first, int node) { con::print("%2d, %2d  ", first, node); }

// The 15 significant digits of |v| for "%.14E", correctly rounded (ties to
// even, as printf rounds): digits in [10^14, 10^15) and the decimal exponent.
// Exact in 128-bit integers for 1e-8 <= |v| < 1e15, which holds the weights
// of any trained network; false for other values.
constexpr uint64_t pow10_14 = 100'000'000'000'000;
constexpr uint64_t pow10_15 = 1'000'000'000'000'000;
// The scale for the smallest accepted values: a decimal exponent of -8 needs the factor 10^(14 +
// 8).
constexpr int max_scale = 22;  // 10^22 < 2^74

struct powers_of_ten {
    unsigned __int128 p[max_scale + 1];
    constexpr powers_of_ten() : p{}
    {
        p[0] = 1;
        for (int k = 1; k <= max_scale; ++k)
            p[k] = p[k - 1] * 10;
    }
};
constexpr powers_of_ten pow10;

// 10^k as the nearest double, for k from pow10_near_low: enough for the
// binades that fifteen_digits accepts.
constexpr int pow10_near_low = -9;
// The binary exponents let through, -27 to 50, give first estimates from -9 to 15. The lookup one
// power higher therefore reads from 1e-8 to 1e16 and stays inside the table.
constexpr double pow10_near[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4,
                                 1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// "00" to "99".
struct digit_pairs {
    // The two characters of v stand at 2 * v: 37 is at 74 and 75.
    char text[200];
    constexpr digit_pairs() : text{}
    {
        for (int v = 0; v < 100; ++v) {
            text[2 * v] = static_cast<char>('0' + v / 10);
            text[2 * v + 1] = static_cast<char>('0' + v % 10);
        }
    }
};
constexpr digit_pairs pairs;

// For 0.5, m is 2^52 and shift is 53. The estimate e is -1, so k is 15, and 2^52 * 10^15 shifted
// right by 53 gives 500000000000000, which the writer shows as 5.00000000000000E-01. The sign is
// ignored here and left to the caller. On false, digits and exponent are not set.
bool fifteen_digits(double v, uint64_t* digits, int* exponent)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The mask drops the sign. Zero and subnormals have a biased exponent of 0, infinities and NaN
    // 2047, so all of them fail the range test.
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    // 2^-27 < 1e-8 and 2^50 > 1e15: outside these binades no value fits.
    if (biased < 1023 - 27 || biased > 1023 + 50)
        return false;
    // Only normal numbers get this far, so the leading 1 that the format leaves out can be put
    // back.
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    const int shift = 1075 - biased;  // |v| = m / 2^shift, shift from 2 to 79
    // floor(log10 |v|): from the binary exponent, one too small or right;
    // the nearest double to the next power of ten tells which. That can be
    // wrong only next to the power itself, and the exact test below mends it.
    int e = ((biased - 1023) * 78913) >> 18;
    // 78913 / 2^18 is close to log10(2). For 12 the binary exponent is 3 and the product is about
    // 0.90, cut to 0; as 12 >= 10, e becomes 1.
    e += std::fabs(v) >= pow10_near[e + 1 - pow10_near_low];
    for (;;) {
        const int k = 14 - e;  // |v| 10^k has 15 digits before the point
        // Turns away what the coarse binary test let in: values below 1e-8 would need k = 23,
        // values from 1e15 on k = -1.
        if (k < 0 || k > max_scale)
            return false;
        const unsigned __int128 scaled = m * pow10.p[k];  // below 2^53 10^22 < 2^127
        const unsigned __int128 q = scaled >> shift;
        if (q >= pow10_15) {
            ++e;
            continue;
        }
        if (q < pow10_14) {
            --e;
            continue;
        }
        // The bits shifted out are the fraction, compared exactly with one half. A tie goes up
        // only from an odd number: 123.5 becomes 124, while 122.5 stays 122.
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        uint64_t d = static_cast<uint64_t>(q);
        if (rest > half || (rest == half && (d & 1)))
            ++d;
        // Rounding up fifteen nines gives a sixteenth digit, so the number becomes 1 followed by
        // zeros with the next exponent.
        if (d == pow10_15) {
            d = pow10_14;
            ++e;
        }
        *digits = d;
        *exponent = e;
        return true;
    }
}

// Weights as "%21.14lE " would print them, gathered into long runs for the
// stream. Values in the range of weights are formatted from their exact
// digits above; the rest through to_chars, which rounds as printf does.
// A checkpoint then costs little next to the passes between.
class WeightWriter {
public:
    // Keeps a reference, so the file must stay open until the writer is gone; the destructor sends
    // what is still in the buffer.
    explicit WeightWriter(rt::TextFile& f) : f_(f) {}
    ~WeightWriter() { flush(); }
    // A copy would hold the same unsent text and write it a second time.
    WeightWriter(const WeightWriter&) = delete;
    WeightWriter& operator=(const WeightWriter&) = delete;

    void weight(double v)
    {
        // Flushing above 4064 leaves space for one more entry. The longest double takes 22
        // characters and a blank, so used_ reaches 4087 at most and the terminator set by flush
        // still fits.
        if (used_ > sizeof buf_ - room)
            flush();
        uint64_t d;
        int e;
        // Zero is among the values that fail here, so the sign of a negative zero comes from
        // to_chars and not from the comparison with 0.
        if (fifteen_digits(v, &d, &e))
            put_digits(v < 0, d, e);
        else
            put_other(v);
        buf_[used_++] = ' ';
    }
    void end_line()
    {
        if (used_ > sizeof buf_ - room)
            flush();
        buf_[used_++] = '\n';
    }
    void flush()
    {
        buf_[used_] = '\0';
        f_.puts(buf_);
        used_ = 0;
    }

private:
    static constexpr int width = 21;
    static constexpr std::size_t room = 32;  // one weight and its blank, at most

    // " d.ddddddddddddddE+ee" or "-d.ddddddddddddddE-ee": the width exactly.
    // The digits come in pairs from four independent groups.
    void put_digits(bool negative, uint64_t d, int e)
    {
        char* out = buf_ + used_;
        out[0] = negative ? '-' : ' ';
        // For 123456789012345 high is 1234567 and low 89012345. lead is then 123, which gives
        // "1.23", followed by 4567, 8901 and 2345.
        const auto high = static_cast<uint32_t>(d / 100'000'000);  // 7 digits
        const auto low = static_cast<uint32_t>(d % 100'000'000);   // 8 digits
        const uint32_t lead = high / 10'000;
        out[1] = static_cast<char>('0' + lead / 100);
        out[2] = '.';
        put_pair(out + 3, lead % 100);
        put_four(out + 5, high % 10'000);
        put_four(out + 9, low / 10'000);
        put_four(out + 13, low % 10'000);
        out[17] = 'E';
        out[18] = e < 0 ? '-' : '+';
        // Two digits are enough, as the accepted exponents run from -8 to 15.
        put_pair(out + 19, static_cast<uint32_t>(e < 0 ? -e : e));
        used_ += width;
    }
    // v must be below 100, and below 10000 in put_four; neither checks it.
    static void put_pair(char* out, uint32_t v) { std::memcpy(out, pairs.text + 2 * v, 2); }
    static void put_four(char* out, uint32_t v)
    {
        put_pair(out, v / 100);
        put_pair(out + 2, v % 100);
    }
    void put_other(double v)
    {
        char digits[room];
        // Scientific form with 14 decimals has at least two exponent digits and at most 22
        // characters in all, so the 32 here suffice. The width is a minimum: a three-digit
        // exponent with a minus sign makes the text one longer than 21.
        const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::scientific, 14);
        const int len = static_cast<int>(r.ptr - digits);
        for (int pad = len; pad < width; ++pad)
            buf_[used_++] = ' ';
        // to_chars writes e, inf and nan in small letters, where the E format has capitals.
        for (const char* p = digits; p != r.ptr; ++p)
            buf_[used_++] = *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    }

    rt::TextFile& f_;
    char buf_[4096];
    std::size_t used_ = 0;
};

}  // namespace

// Counts below 1 are taken as 0 and still get both blocks. The extra row and column are part of
// the request: 3 rows of 2 need 4 pointers and 4 * 3 = 12 doubles. The values are not set here.
d_matrix2d allocate_2d_double(int16_t rows, int16_t cols)
{
    const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
    const std::size_t c = cols > 0 ? static_cast<std::size_t>(cols) : 0;
    auto** table = static_cast<double**>(take(r + 1, sizeof(double*), "Memory allocation 1 failed in allocate_wts"));
    auto* values = static_cast<double*>(take((r + 1) * (c + 1), sizeof(double), "Memory allocation 2 failed in allocate_wts"));
    link_table(table, values, r, c);
    return d_matrix2d({table, values}, {1, 1});
}

// Block 0 is the row table and block 1 the values, as allocate_2d_double stores them. The caller's
// own handle still names the released blocks afterwards and must not be used again.
void free_2d_double(d_matrix2d m)
{
    if (void* values = m.block(1))
        rt::block_free(values);
    if (void* table = m.block(0))
        rt::block_free(table);
}

// Copies and leaves the source as it was. Both matrices must have at least rows by cols elements.
void move_2d_double(d_matrix2d source, d_matrix2d destination, int16_t rows, int16_t cols)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            destination[i][j] = source[i][j];
}

// Sizes the engine does not accept give a zeroed record with allocated 0, which callers have to
// test. Accepted sizes stop at 16383, so adding the bias row cannot overflow 16 bits.
weights_rec allocate_network_weights(ff_setup_rec setup)
{
    weights_rec w{};
    if (!ffnet_detail::node_counts_ok(setup))
        return w;
    w.in_weights = allocate_2d_double(static_cast<int16_t>(setup.no_of_inputs + 1), setup.no_of_hidden);
    w.out_weights = allocate_2d_double(setup.no_of_hidden, setup.no_of_outputs);
    w.allocated = 1;
    return w;
}

// Clearing the flag makes a second call on the same record harmless.
void free_weights(weights_rec* w)
{
    if (w->allocated) {
        free_2d_double(w->in_weights);
        free_2d_double(w->out_weights);
    }
    w->allocated = 0;
}

weights_rec initialize_weights(ff_setup_rec setup, int16_t random)
{
    weights_rec w = allocate_network_weights(setup);
    if (!w.allocated)
        return w;
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    con::clear();
    con::goto_xy(1, 5);
    con::printf("Initializing weights...");
    con::goto_xy(1, 7);
    con::printf("Input: ");
    // The draws go row by row, inputs first: the order is the sequence.
    for (int i = 1; i <= n_in + 1; ++i) {
        for (int j = 1; j <= n_hid; ++j)
            w.in_weights[i][j] = fill_value(setup, random);
        show_progress(7, "%2d of %d done.", i, n_in + 1);
    }
    con::goto_xy(1, 9);
    con::printf("Output: ");
    for (int i = 1; i <= n_hid; ++i) {
        for (int j = 1; j <= n_out; ++j)
            w.out_weights[i][j] = fill_value(setup, random);
        show_progress(9, "%2d  of %d done.", i, n_hid);
    }
    return w;
}

// On success the file stands at the first weight, which is where read_weights goes on. Each
// failure waits for a key before returning 0.
int16_t check_wts_parameters(ff_setup_rec setup, rt::TextFile& file, int16_t row)
{
    con::goto_xy(1, row);
    char line[header_buffer];
    int n_in = 0;
    int n_hid = 0;
    int n_out = 0;
    float in_min = 0;
    float out_min = 0;
    int sigmoid_output = 0;
    const bool got_line = file.gets(line, sizeof line) != nullptr;
    // The weights start on the next line, whatever the header's length.
    if (got_line && !std::strchr(line, '\n'))
        file.skip_line();
    if (!got_line ||
        std::sscanf(line, "%d %d %d %f %f %d", &n_in, &n_hid, &n_out, &in_min, &out_min, &sigmoid_output) != 6) {
        con::printf("Problem reading in parameters in weights file.");
        con::get_key();
        return 0;
    }
    con::goto_xy(1, row);
    con::printf("No. of input nodes: %d", n_in);
    con::goto_xy(1, row + 2);
    con::printf("No. of hidden nodes: %d", n_hid);
    con::goto_xy(1, row + 4);
    con::printf("No. of output nodes: %d", n_out);
    con::goto_xy(1, row + 6);
    con::printf("Normalized Input Min: %7.4f", in_min);
    con::goto_xy(1, row + 8);
    con::printf("Normalized Output Min: %7.4f", out_min);
    con::goto_xy(1, row + 10);
    con::printf(sigmoid_output ? "Sigmoidal Output Layer\r\n" : "Linear Output Layer\r\n");
    // The two minimums are compared exactly after a trip through four decimals in the file. 0.1
    // reads back as the same float, while 0.12345 comes back rounded and counts as a disagreement.
    if (n_in == setup.no_of_inputs && n_hid == setup.no_of_hidden && n_out == setup.no_of_outputs &&
        in_min == setup.norm_in_min && out_min == setup.norm_out_min && sigmoid_output == setup.sigmoid_output)
        return 1;
    con::goto_xy(1, row + 12);
    con::printf("These numbers do not agree with setup.");
    con::printf("\r\nPress any key to cancel: ");
    con::get_key();
    return 0;
}

// Allocates the record if the caller has not. After a failure it remains allocated and may be
// partly overwritten, so the caller must heed the result and still free it.
int16_t read_weights(weights_rec* w, ff_setup_rec setup)
{
    con::clear();
    if (!w->allocated)
        *w = allocate_network_weights(setup);
    if (!w->allocated)
        return 0;
    con::goto_xy(1, 5);
    con::printf("Reading weights file...");
    rt::TextFile f;
    if (open_input_text_file(f, setup.in_weights_file_name) == 0)
        return 0;
    const int16_t row = 7;
    if (!check_wts_parameters(setup, f, row))
        return 0;
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    // A value that is missing or not a number fails the read: a network
    // with weights left over from before is not the one in the file.
    bool complete = true;
    // The outer loop is the hidden node, as in write_weights: with 2 inputs the first line fills
    // [1][1], [2][1] and the bias [3][1]. Reading numbers skips blanks and line ends, so the empty
    // line between the matrices needs no handling.
    for (int j = 1; complete && j <= n_hid; ++j)
        for (int i = 1; complete && i <= n_in + 1; ++i)
            complete = f.scanf("%lf", &w->in_weights[i][j]) == 1;
    for (int k = 1; complete && k <= n_out; ++k)
        for (int j = 1; complete && j <= n_hid; ++j)
            complete = f.scanf("%lf", &w->out_weights[j][k]) == 1;
    if (!complete) {
        con::goto_xy(1, row + 12);  // where a header that disagrees is reported
        con::printf("Problem reading weights in weights file.");
        con::printf("\r\nPress any key to cancel: ");
        con::get_key();
        return 0;
    }
    return 1;
}

int16_t write_weights(weights_rec w, const char* name, ff_setup_rec setup)
{
    if (!w.allocated)
        return 0;
    rt::TextFile f;
    if (!open_output_text_file(f, name))
        return 0;
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    con::goto_xy(1, 12);
    con::printf("Writing weights to file...");
    f.printf("%3d  %3d  %3d  %7.4f  %7.4f  %d\n", n_in, n_hid, n_out, setup.norm_in_min, setup.norm_out_min,
             setup.sigmoid_output);
    {
        // The inner block ends the writer's life before the file is closed; without it the last
        // buffered weights would come too late.
        WeightWriter out(f);
        for (int j = 1; j <= n_hid; ++j) {
            for (int i = 1; i <= n_in + 1; ++i)
                out.weight(w.in_weights[i][j]);
            out.end_line();
        }
        out.end_line();
        for (int k = 1; k <= n_out; ++k) {
            for (int j = 1; j <= n_hid; ++j)
                out.weight(w.out_weights[j][k]);
            out.end_line();
        }
    }
    // A failed close counts as a failed save, so training does not go on as if the checkpoint
    // existed.
    if (!close_output_text_file(f, name))
        return 0;
    con::goto_xy(1, 12);
    // Wipes the 26 characters of the notice. After a failure it is left on the screen.
    con::printf("%26s", "");
    return 1;
}

int16_t print_weights(weights_rec w, const char* name, ff_setup_rec setup)
{
    if (!w.allocated)
        return 0;
    const int n_in = setup.no_of_inputs;
    const int n_hid = setup.no_of_hidden;
    const int n_out = setup.no_of_outputs;
    con::print("\r\n\nWeights File: %s\n", name);
    con::print("%3d  %3d  %3d  %7.4f  %7.4f  %d\n", n_in, n_hid, n_out, setup.norm_in_min, setup.norm_out_min,
               setup.sigmoid_output);
    con::print("Input Weights: \n");
    for (int j = 1; j <= n_hid; ++j) {
        // With 12 inputs the lines start at 1, 6 and 11, and each label names the first input of
        // its line.
        for (int first = 1; first <= n_in; first += per_print_line) {
            print_label(first, j);
            for (int i = first; i < first + per_print_line && i <= n_in; ++i)
                con::print("%9.6f ", w.in_weights[i][j]);
            con::print("\n");
        }
        // The bias gets a line of its own, labelled one past the last input.
        print_label(n_in + 1, j);
        con::print("%9.6f \n", w.in_weights[n_in + 1][j]);
    }
    con::print("Output Weights: \n");
    for (int k = 1; k <= n_out; ++k) {
        for (int first = 1; first <= n_hid; first += per_print_line) {
            print_label(first, k);
            for (int j = first; j < first + per_print_line && j <= n_hid; ++j)
                con::print("%9.6f ", w.out_weights[j][k]);
            con::print("\n");
        }
    }
    return 1;
}
