/*
 * Checks the weight matrices from allocation and starting values through the weights file to the
 * printed listing. Most file tests write weights and compare the text byte by byte, or place a
 * handmade file in a ScratchDir and read it back through the setup's input file name. Plain names
 * such as net.wts resolve inside that directory. Reads that fail show a message and wait for a
 * key, so those tests queue one in the PromptSession first and then check that it was used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ffnet/ffwts.hpp"
#include "fixture.hpp"
#include "runtime/heap.hpp"
#include "runtime/random.hpp"

namespace {

using ffnet_test::make_setup;
using ffnet_test::PromptSession;
using ffnet_test::row;
using ffnet_test::ScratchDir;
using ffnet_test::set_name;

// Distinct values that show which weight went where.
void number_weights(weights_rec w, const ff_setup_rec& s)
{
    // Entry [2][3] becomes 2.030000001: the digits name the place, and the 1e-9 is lost if the
    // file keeps too few digits. Output weights are negative, so the two matrices cannot be
    // confused.
    for (int i = 1; i <= s.no_of_inputs + 1; ++i)
        for (int j = 1; j <= s.no_of_hidden; ++j)
            w.in_weights[i][j] = i + j / 100.0 + 1e-9;
    for (int j = 1; j <= s.no_of_hidden; ++j)
        for (int k = 1; k <= s.no_of_outputs; ++k)
            w.out_weights[j][k] = -(j + k / 100.0);
}

TEST(Weights, MatrixRowsAreContiguousAndOneBased)
{
    const std::size_t blocks = rt::live_blocks();
    d_matrix2d m = allocate_2d_double(3, 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m.row(i), &m[i][1]);
        if (i > 1) {
            EXPECT_EQ(m.row(i), m.row(i - 1) + 4);
        }
    }
    m[3][4] = 7.5;
    d_matrix2d copy = allocate_2d_double(3, 4);
    move_2d_double(m, copy, 3, 4);
    EXPECT_EQ(copy[3][4], 7.5);
    free_2d_double(m);
    free_2d_double(copy);
    // Freeing a matrix that was never allocated must be accepted and leave the block count alone.
    free_2d_double(d_matrix2d{});
    EXPECT_EQ(rt::live_blocks(), blocks);
}

TEST(Weights, InitializeFillsZerosOrRandomValuesInRange)
{
    PromptSession s;
    ff_setup_rec setup = make_setup(2, 12, 3);
    weights_rec zero = initialize_weights(setup, 0);
    EXPECT_EQ(row(5), "Initializing weights...");
    EXPECT_EQ(row(7), "Input:  3 of 3 done.");
    EXPECT_EQ(row(9), "Output:12  of 12 done.");  // the count starts on the caption's blank
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 12; ++j)
            EXPECT_EQ(zero.in_weights[i][j], 0.0);
    for (int j = 1; j <= 12; ++j)
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(zero.out_weights[j][k], 0.0);

    // The draws continue the generator's sequence, input rows first.
    rt::srand(1);
    setup.weight_range = 0.5f;
    weights_rec w = initialize_weights(setup, 1);
    rt::srand(1);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 12; ++j) {
            // Reseeding with 1 replays the draws. A draw of 0 gives -0.5, 16384 gives 0 and 32767
            // just under 0.5, so the lower bound can be reached and the upper cannot.
            const double expected = 0.5f * (rt::rand() / 32768.0f * 2.0 - 1);
            EXPECT_EQ(w.in_weights[i][j], expected);
            EXPECT_GE(w.in_weights[i][j], -0.5);
            EXPECT_LT(w.in_weights[i][j], 0.5);
        }
    // The 37th draw: the 3 x 12 input weights, bias row included, use up the first 36.
    EXPECT_EQ(w.out_weights[1][1], 0.5f * (rt::rand() / 32768.0f * 2.0 - 1));
    free_weights(&zero);
    free_weights(&w);
    EXPECT_EQ(w.allocated, 0);
}

TEST(Weights, NodeCountsOutsideTheLimitsAreRefused)
{
    PromptSession s;
    for (int bad : {0, -3, 20000}) {
        SCOPED_TRACE(bad);
        for (int layer = 0; layer < 3; ++layer) {
            // Just one layer is out of range at a time, so each of the three counts has to be
            // checked by itself.
            ff_setup_rec setup = make_setup(layer == 0 ? bad : 2, layer == 1 ? bad : 2, layer == 2 ? bad : 2);
            const std::size_t blocks = rt::live_blocks();
            weights_rec w = initialize_weights(setup, 1);
            EXPECT_EQ(w.allocated, 0);
            EXPECT_EQ(write_weights(w, "x.wts", setup), 0);
            EXPECT_EQ(read_weights(&w, setup), 0);
            EXPECT_EQ(rt::live_blocks(), blocks);
        }
    }
}

TEST(WeightsFile, HasItsLayoutAndReadsBack)
{
    ScratchDir dir;
    PromptSession s;
    ff_setup_rec setup = make_setup(2, 1, 1);
    weights_rec w = allocate_network_weights(setup);
    w.in_weights[1][1] = 0.5;
    w.in_weights[2][1] = -1.25e-3;
    w.in_weights[3][1] = 3.0;
    w.out_weights[1][1] = -0.75;
    ASSERT_EQ(write_weights(w, "net.wts", setup), 1);
    EXPECT_EQ(row(12), "");
    // The header holds the three node counts, the two normalized minimums and the sigmoid flag.
    // Each line after it gathers the weights leading into one node: here both inputs and then the
    // bias into the hidden node, a blank line, and the hidden node into the output.
    EXPECT_EQ(dir.read("net.wts"),
              "  2    1    1  -5.0000   0.0500  1\r\n"
              " 5.00000000000000E-01 -1.25000000000000E-03  3.00000000000000E+00 \r\n"
              "\r\n"
              "-7.50000000000000E-01 \r\n");
    free_weights(&w);

    setup = make_setup(3, 4, 2);
    w = allocate_network_weights(setup);
    number_weights(w, setup);
    ASSERT_EQ(write_weights(w, "net.wts", setup), 1);
    set_name(setup.in_weights_file_name, "net.wts");
    weights_rec back{};
    ASSERT_EQ(read_weights(&back, setup), 1);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_DOUBLE_EQ(back.in_weights[i][j], w.in_weights[i][j]);
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 2; ++k)
            EXPECT_DOUBLE_EQ(back.out_weights[j][k], w.out_weights[j][k]);
    EXPECT_EQ(row(5), "Reading weights file...");
    EXPECT_EQ(row(7), "No. of input nodes: 3");
    EXPECT_EQ(row(9), "No. of hidden nodes: 4");
    EXPECT_EQ(row(11), "No. of output nodes: 2");
    EXPECT_EQ(row(13), "Normalized Input Min: -5.0000");
    EXPECT_EQ(row(15), "Normalized Output Min:  0.0500");
    EXPECT_EQ(row(17), "Sigmoidal Output Layer");

    // Into an allocated record: the same matrices, new values.
    const d_matrix2d kept = back.in_weights;
    // A marker that the second read has to replace; the row pointer below shows that no new matrix
    // was allocated.
    back.in_weights[2][3] = 99;
    ASSERT_EQ(read_weights(&back, setup), 1);
    EXPECT_EQ(back.in_weights.row(1), kept.row(1));
    EXPECT_DOUBLE_EQ(back.in_weights[2][3], w.in_weights[2][3]);
    free_weights(&back);
    free_weights(&w);
}

TEST(WeightsFile, WeightsAreWrittenAsPrintfWritesThem)
{
    // Edge cases of the format: signed zero, exponents of three digits, the smallest denormal, and
    // 9.999999999999995e-5, where rounding to 15 digits decides whether the number carries into
    // the next power of ten.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 2.0 / 3.0, -123456.789e-3, 1e-300, 4.9e-324, 1.7e308,
                             9.999999999999995e-5, 5e-15, 1234567890123456789.0, -7.25e100, 0.5e-5};
    ScratchDir dir;
    PromptSession s;
    const int n = static_cast<int>(std::size(values));
    // With the bias row, n - 1 inputs give n weights into the single hidden node, so all the
    // values land on one line.
    ff_setup_rec setup = make_setup(n - 1, 1, 1);
    weights_rec w = allocate_network_weights(setup);
    char head[64];
    std::snprintf(head, sizeof head, "%3d  %3d  %3d  %7.4f  %7.4f  %d\r\n", n - 1, 1, 1, -5.0, 0.05, 1);
    std::string expected = head;
    for (int i = 1; i <= n; ++i) {
        w.in_weights[i][1] = values[i - 1];
        char buf[64];
        std::snprintf(buf, sizeof buf, "%21.14lE ", values[i - 1]);
        expected += buf;
    }
    expected += "\r\n\r\n";
    w.out_weights[1][1] = 0.3;
    expected += " 3.00000000000000E-01 \r\n";
    ASSERT_EQ(write_weights(w, "net.wts", setup), 1);
    EXPECT_EQ(dir.read("net.wts"), expected);
    free_weights(&w);
}

// Weights in the range trained networks reach get their digits worked out
// exactly, the rest come from the library: both must round as printf does,
// ties to even included, next to every power of ten and at random.
TEST(WeightsFile, EveryWeightRoundsAsPrintfDoes)
{
    // 15 digits are kept, so the first two are exact ties: 123456789012344.5 stays at ...344 and
    // 123456789012345.5 goes to ...346, both even. In the same way .25 becomes .2 and .75 becomes
    // .8, while 999999999999999.5 carries to 1E+15.
    std::vector<double> values = {123456789012344.5, 123456789012345.5, -12345678901234.25, 12345678901234.75,
                                  99999999999999.5,  999999999999999.5, 0.999999999999999944, 9.9999999999999995e-9};
    for (int e = -10; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {std::nextafter(p, 0.0), p, std::nextafter(p, 1e300)})
            values.insert(values.end(), {v, -v});
    }
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937_64 bits(5);
    for (int i = 0; i < 6000; ++i) {
        const uint64_t exponent = 1023 - 32 + bits() % 90;  // 2^-32 .. 2^57
        // The mask keeps the sign and the 52 fraction bits and clears the exponent field, which
        // then takes the chosen value. Infinities and NaN therefore cannot occur.
        const uint64_t pattern = (bits() & 0x800fffffffffffffull) | exponent << 52;
        double v;
        std::memcpy(&v, &pattern, sizeof v);
        values.push_back(v);
    }
    ScratchDir dir;
    PromptSession s;
    const int n = static_cast<int>(values.size());
    ff_setup_rec setup = make_setup(n - 1, 1, 1);
    weights_rec w = allocate_network_weights(setup);
    std::string expected;
    for (int i = 1; i <= n; ++i) {
        w.in_weights[i][1] = values[static_cast<std::size_t>(i - 1)];
        char buf[64];
        std::snprintf(buf, sizeof buf, "%21.14lE ", values[static_cast<std::size_t>(i - 1)]);
        expected += buf;
    }
    w.out_weights[1][1] = 0.3;
    ASSERT_EQ(write_weights(w, "net.wts", setup), 1);
    const std::string file = dir.read("net.wts");
    // Skips the header line; the comparison covers just the line of input weights.
    const std::size_t start = file.find("\r\n") + 2;
    EXPECT_EQ(file.substr(start, expected.size()), expected);
    free_weights(&w);
}

TEST(WeightsFile, HeaderMustFitTheSetup)
{
    struct Case {
        const char* what;
        const char* header;
        void (*adjust)(ff_setup_rec&);
        int result;
        int message_row;  // 0: none
        const char* message;
    };
    // Unreadable headers are reported in row 7, readable ones that differ from the setup in row
    // 19. The minimum is stored with four decimals, so -2.12345 in the setup cannot match the
    // file, while -2.1235f does once the text is read as a float.
    const Case cases[] = {
        {"fits", "  2   12    2  -5.0000   0.0500  1", [](ff_setup_rec&) {}, 1, 0, ""},
        {"linear setup", "  2   12    2  -5.0000   0.0500  1", [](ff_setup_rec& s) { s.sigmoid_output = 0; }, 0, 19,
         "These numbers do not agree with setup."},
        {"other hidden count", "  2   11    2  -5.0000   0.0500  1", [](ff_setup_rec&) {}, 0, 19,
         "These numbers do not agree with setup."},
        {"minimum with more than four decimals", "  2   12    2  -2.1235   0.0500  1",
         [](ff_setup_rec& s) { s.norm_in_min = -2.12345f; }, 0, 19, "These numbers do not agree with setup."},
        {"minimum read back as a float", "  2   12    2  -2.1235   0.0500  1",
         [](ff_setup_rec& s) { s.norm_in_min = -2.1235f; }, 1, 0, ""},
        {"five values", "  2   12    2  -5.0000   0.0500", [](ff_setup_rec&) {}, 0, 7,
         "Problem reading in parameters in weights file."},
        {"text", "weights", [](ff_setup_rec&) {}, 0, 7, "Problem reading in parameters in weights file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string body = std::string(c.header) + "\r\n";
        // Twelve hidden nodes with three weights each, the third being the bias. The two output
        // lines below hold twelve weights each, with a wide gap after the first that the reader
        // must skip.
        for (int j = 0; j < 12; ++j)
            body += "0.1 0.2 0.3\r\n";
        body += "\r\n";
        for (int k = 0; k < 2; ++k)
            body += std::string("0.5 ") + std::string(11 * 4, ' ') + "0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\r\n";
        dir.write("in.wts", body);
        PromptSession s;
        // Only a failed read waits for a key; a successful one must finish with none queued.
        s->keys(c.result ? "" : "k");
        ff_setup_rec setup = make_setup(2, 12, 2);
        c.adjust(setup);
        set_name(setup.in_weights_file_name, "in.wts");
        weights_rec w{};
        EXPECT_EQ(read_weights(&w, setup), c.result);
        EXPECT_EQ(s->pending(), 0u);
        if (c.message_row) {
            EXPECT_EQ(row(c.message_row), c.message);
        }
        if (c.result) {
            EXPECT_DOUBLE_EQ(w.in_weights[3][12], 0.3);
        }
        free_weights(&w);
    }
}

TEST(WeightsFile, BadValuesFailTheRead)
{
    struct Case {
        const char* what;
        const char* body;
    };
    // The first body has all four input weights but no output line, the second a word in place of
    // a number, the third no weights at all.
    const Case cases[] = {
        {"truncated", "  1    2    1  -5.0000   0.0500  1\r\n1 2\r\n3 4\r\n\r\n"},
        {"text where a weight belongs", "  1    2    1  -5.0000   0.0500  1\r\n1 2\r\nthree 4\r\n\r\n5 6\r\n"},
        {"header only", "  1    2    1  -5.0000   0.0500  1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("in.wts", c.body);
        PromptSession s;
        s->keys("k");
        ff_setup_rec setup = make_setup(1, 2, 1);
        set_name(setup.in_weights_file_name, "in.wts");
        weights_rec w{};
        EXPECT_EQ(read_weights(&w, setup), 0);
        EXPECT_EQ(s->pending(), 0u) << "the message waits for a key";
        EXPECT_EQ(row(19), "Problem reading weights in weights file.");
        EXPECT_EQ(row(20), "Press any key to cancel:");
        // The matrices are allocated before the values are read, so a read that returns 0 can
        // still leave memory for the caller to free.
        EXPECT_EQ(w.allocated, 1) << "the owner frees it";
        free_weights(&w);
    }
}

TEST(WeightsFile, ALongHeaderLineDoesNotShiftTheWeights)
{
    ScratchDir dir;
    // The header line runs on for 100 blanks and a 9. The rest of that line must be dropped, or
    // the 9 would be taken for the first weight and shift the others by one.
    dir.write("in.wts", "  1    1    1  -5.0000   0.0500  1" + std::string(100, ' ') + "9\r\n1 2\r\n\r\n3\r\n");
    PromptSession s;
    ff_setup_rec setup = make_setup(1, 1, 1);
    set_name(setup.in_weights_file_name, "in.wts");
    weights_rec w{};
    ASSERT_EQ(read_weights(&w, setup), 1);
    EXPECT_EQ(w.in_weights[1][1], 1.0);
    EXPECT_EQ(w.in_weights[2][1], 2.0);
    EXPECT_EQ(w.out_weights[1][1], 3.0);
    free_weights(&w);
}

TEST(WeightsFile, CannotBeCreated)
{
    ScratchDir dir;
    PromptSession s;
    s->keys("k");
    ff_setup_rec setup = make_setup(1, 1, 1);
    weights_rec w = allocate_network_weights(setup);
    // The directory does not exist, so the write returns 0 after its message has used the key.
    EXPECT_EQ(write_weights(w, "no/such/dir.wts", setup), 0);
    EXPECT_EQ(s->pending(), 0u);
    free_weights(&w);
}

TEST(WeightsListing, GroupsFiveWeightsPerLine)
{
    ScratchDir dir;
    PromptSession s;
    ff_setup_rec setup = make_setup(12, 1, 1);
    weights_rec w = allocate_network_weights(setup);
    for (int i = 1; i <= 13; ++i)
        w.in_weights[i][1] = i / 10.0;
    w.out_weights[1][1] = -0.5;
    EXPECT_EQ(print_weights(w, "x.wts", setup), 1);
    // Each line starts with the index of its first weight and the node it leads to. The 12 inputs
    // split into 5, 5 and 2, and the bias, row 13, gets a line of its own instead of joining 11
    // and 12.
    EXPECT_EQ(dir.read("PRINTER.TXT"),
              "\r\r\n\r\nWeights File: x.wts\r\n"
              " 12    1    1  -5.0000   0.0500  1\r\n"
              "Input Weights: \r\n"
              " 1,  1   0.100000  0.200000  0.300000  0.400000  0.500000 \r\n"
              " 6,  1   0.600000  0.700000  0.800000  0.900000  1.000000 \r\n"
              "11,  1   1.100000  1.200000 \r\n"
              "13,  1   1.300000 \r\n"
              "Output Weights: \r\n"
              " 1,  1  -0.500000 \r\n");
    free_weights(&w);
}

}  // namespace
