/*
 * Checks reading a training file into a training_set_rec, writing its header, and scaling values
 * between their raw and working ranges. The text builders control the length of each line, because
 * the reader works out the item count from byte lengths. A test stores that text in a scratch
 * directory, scripts the keys and runs process_training_file, directly or through load. The
 * record's storage then belongs to the test, which releases it even after a result of 0. The
 * scaling tests build small 1-based vectors by hand and free them one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ffnet/trnprocs.hpp"
#include "fixture.hpp"
#include "runtime/heap.hpp"

namespace {

using ffnet_test::PromptSession;
using ffnet_test::row;
using ffnet_test::ScratchDir;

// A width of 9 gives an 11-byte line and a width of 8 a 10-byte one, line end included. This holds
// only while the number fits the width: snprintf widens the field for a longer one, and the byte
// counts that the tests rely on would shift.
std::string fixed_line(double v, int width)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.3f\r\n", width, v);
    return buf;
}

// Counts, bounds and the three headers of a file with n_in inputs and n_out
// outputs; the bounds are 0 and 10 for every value.
std::string file_head(int n_in, int n_out)
{
    // The counts line is 9 bytes long while n_in has at most three digits and n_out at most two.
    // Tests below that cut the text at a fixed offset depend on it.
    char counts[32];
    std::snprintf(counts, sizeof counts, "%3d  %2d\r\n", n_in, n_out);
    std::string s = counts;
    s += "minimum\r\n";
    // Inputs and outputs share one loop because their bounds are equal here; in the file the
    // inputs' lines come first, then the outputs'.
    for (int i = 0; i < n_in + n_out; ++i)
        s += fixed_line(0, 9);
    s += "maximum\r\n";
    for (int i = 0; i < n_in + n_out; ++i)
        s += fixed_line(10, 9);
    return s + "training data\r\n";
}

// Items whose value v of item t is t + v / 10, every line width + 2 bytes.
std::string data_lines(int items, int values_per_item, int width)
{
    // With 4 values to an item, item 7 is 7.0, 7.1, 7.2 and 7.3, so a value read into the wrong
    // place shows which item and column it came from. This works for up to 10 values an item; an
    // eleventh would equal the first of the next item.
    std::string s;
    for (int t = 1; t <= items; ++t)
        for (int v = 0; v < values_per_item; ++v)
            s += fixed_line(t + v / 10.0, width);
    return s;
}

// The storage behind ts outlives load. The caller has to pass it to free_training_pointers,
// whatever result says.
struct Loaded {
    int result;
    training_set_rec ts;
};

// The keys must be exactly those the call reads. The default answers the one prompt after a
// successful read; pass an empty string where the call should fail without asking, since a key
// left over fails the test.
Loaded load(const std::string& bytes, int n_in, int n_out, const std::string& keys = "k")
{
    ScratchDir dir;
    dir.write("set.trn", bytes);
    PromptSession s;
    s->keys(keys);
    // Zeroed first, so that the allocation counts in ts read 0 if the call gives up before
    // allocating.
    Loaded l{};
    l.result = process_training_file("set.trn", static_cast<int16_t>(n_in), static_cast<int16_t>(n_out), &l.ts);
    EXPECT_EQ(s->pending(), 0u) << "keys left unread";
    return l;
}

TEST(TrainingFile, ItemCountComesFromFileSizeAndFirstDataLine)
{
    // The expected result and item count for the data that follows the third header, with 3 inputs
    // and 1 output, so 4 lines to an item.
    struct Case {
        const char* what;
        std::string data;
        int result;
        int items;
    };
    const std::string hundred = data_lines(100, 4, 9);  // 11-byte lines, 4400 bytes
    // The count is the data bytes divided by 4 times the length of the first data line, rounded
    // down. 450 / 44 gives 10. A first line of 12 bytes gives 4401 / 48 = 91, and one of 10 bytes
    // gives 4399 / 40 = 109, more than the 100 items there are. A lone line end gives 2 / 8 = 0,
    // which still counts as success.
    const Case cases[] = {
        {"450 bytes of 11-byte lines: 10 items, the tail ignored", data_lines(10, 4, 9) + fixed_line(0, 8), 1, 10},
        {"first data line one byte longer: 91 items read",
         " " + hundred, 1, 91},
        {"first data line one byte shorter: 109 counted, the read runs short",
         hundred.substr(1), 0, 109},
        {"nothing after the third header", "", 1, 0},
        {"less than one item after it", "\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the load, so that the comparison at the end shows that
        // free_training_pointers gave back every block the read took.
        const std::size_t blocks = rt::live_blocks();
        // The read that runs short returns without a prompt, so it gets no key.
        Loaded l = load(file_head(3, 1) + c.data, 3, 1, c.result ? "k" : "");
        EXPECT_EQ(l.result, c.result);
        EXPECT_EQ(l.ts.no_of_items, c.items);
        EXPECT_EQ(l.ts.vectors_allocated, 1);
        // With no data line to measure, the matrices are not allocated; with one they are, even
        // for 0 items.
        EXPECT_EQ(l.ts.matrices_allocated, c.data.empty() ? 0 : 1);
        free_training_pointers(&l.ts);
        EXPECT_EQ(rt::live_blocks(), blocks);
    }
}

TEST(TrainingFile, EachProgramsHeaderFormatReadsBack)
{
    // The sizes of the vectors also set the node counts: in_min and in_max must be equally long,
    // and so must out_min and out_max.
    struct Case {
        const char* program;
        const char* in_format;
        const char* out_format;
        std::vector<float> in_min, out_min, in_max, out_max;
    };
    const Case cases[] = {
        {"glyphnet", "%2.0f\n", "%5.2f\n", {-1, -1, -1}, {0, 0}, {1, 1, 1}, {1, 1}},
        {"polenet", "%11.8f\n", "%11.8f\n", {-2.4f, -0.25f, -3.5f, -1.5f}, {-0.25f}, {2.4f, 0.25f, 3.5f, 1.5f}, {0.25f}},
        {"orbitnet", "%10.7f\n", "%10.7f\n", {-1.6234567f, -0.4f}, {-1.6234567f, -0.4f}, {1.5f, 0.45f}, {1.5f, 0.45f}},
        {"forecastnet", "%7.2f\n", "%7.2f\n", {1.25f, -3.5f}, {100.5f}, {9.75f, 8}, {9999.99f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const auto n_in = static_cast<int16_t>(c.in_min.size());
        const auto n_out = static_cast<int16_t>(c.out_min.size());
        ScratchDir dir;
        rt::TextFile f;
        ASSERT_TRUE(f.open("set.trn", rt::TextFile::Mode::write));
        // The bounds go in the order of the file: the minima of inputs and outputs, then the
        // maxima of both.
        write_training_header(f, n_in, n_out, {c.in_min, c.out_min, c.in_max, c.out_max}, c.in_format, c.out_format);
        // The lines are all alike, so the first one gives the right length for the rest and the
        // count comes out as 1.
        for (int v = 0; v < n_in + n_out; ++v)
            f.printf("%5.2f\n", 0.5);  // one item
        ASSERT_TRUE(f.commit());
        PromptSession s;
        s->keys("k");
        training_set_rec ts{};
        ASSERT_EQ(process_training_file("set.trn", n_in, n_out, &ts), 1);
        EXPECT_EQ(ts.no_of_items, 1);
        // What the reader takes is what the format printed.
        auto printed = [](const char* format, float v) {
            // The expected bound goes through the same text as the file's, so the comparison can
            // be exact although a format may drop digits of the float.
            char text[64];
            std::snprintf(text, sizeof text, format, static_cast<double>(v));
            return std::strtof(text, nullptr);
        };
        // The record's vectors start at 1 and the case's at 0.
        for (int i = 1; i <= n_in; ++i) {
            EXPECT_EQ(ts.in_min[i], printed(c.in_format, c.in_min[i - 1])) << i;
            EXPECT_EQ(ts.in_max[i], printed(c.in_format, c.in_max[i - 1])) << i;
        }
        for (int k = 1; k <= n_out; ++k) {
            EXPECT_EQ(ts.out_min[k], printed(c.out_format, c.out_min[k - 1])) << k;
            EXPECT_EQ(ts.out_max[k], printed(c.out_format, c.out_max[k - 1])) << k;
        }
        free_training_pointers(&ts);
    }
}

TEST(TrainingFile, SuccessfulReadShowsItsLinesAndFillsTheRecord)
{
    ScratchDir dir;
    // The 10-byte line at the end is less than one item, so the screen still reports 10.
    dir.write("set.trn", file_head(3, 1) + data_lines(10, 4, 9) + fixed_line(0, 8));
    PromptSession s;
    s->keys("k");
    training_set_rec ts{};
    ASSERT_EQ(process_training_file("set.trn", 3, 1, &ts), 1);
    EXPECT_EQ(row(7), "No. of input nodes: 3");
    EXPECT_EQ(row(9), "No. of output nodes: 1");
    EXPECT_EQ(row(10), "Setup inputs: 3  outputs:  1");
    EXPECT_EQ(row(12), "Reading training/test items...");
    EXPECT_EQ(row(15), "Done.");
    EXPECT_EQ(row(17), "10 training items processed.");
    EXPECT_EQ(row(19), "Press key to continue (esc to cancel):");
    EXPECT_FLOAT_EQ(ts.in_min[3], 0.0f);
    EXPECT_FLOAT_EQ(ts.out_max[1], 10.0f);
    EXPECT_FLOAT_EQ(ts.inputs[1][1], 1.0f);
    // Item 7, third input: 7 + 2 / 10. The target is the fourth value of its item, hence 10.3 for
    // item 10 below.
    EXPECT_FLOAT_EQ(ts.inputs[7][3], 7.2f);
    EXPECT_FLOAT_EQ(ts.targets[10][1], 10.3f);
    free_training_pointers(&ts);
}

// A training file literally named T?.TRN (20 items) beside TA.TRN (2 items)
// read as "2 training items processed.": the size came from TA.TRN.
TEST(TrainingFile, ANameWithWildcardsIsReadAsWritten)
{
    ScratchDir dir;
    dir.write("T?.TRN", file_head(3, 1) + data_lines(20, 4, 9));
    dir.write("TA.TRN", file_head(3, 1) + data_lines(2, 4, 9));
    PromptSession s;
    s->keys("k");
    training_set_rec ts{};
    ASSERT_EQ(process_training_file("T?.TRN", 3, 1, &ts), 1);
    EXPECT_EQ(row(17), "20 training items processed.");
    EXPECT_FLOAT_EQ(ts.targets[20][1], 20.3f);
    free_training_pointers(&ts);
}

TEST(TrainingFile, LineEndsCountAsStoredOnDisk)
{
    // LF-only data lines of 10 bytes: the count uses the bytes on disk.
    std::string data;
    // 18 lines of 10 bytes make 180 bytes, and 180 / 30 gives 6 items. Taking each line end as two
    // bytes would give 180 / 33 = 5.
    for (int t = 1; t <= 6; ++t)
        for (int v = 0; v < 3; ++v) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%9.3f\n", t + v / 10.0);
            data += buf;
        }
    Loaded l = load(file_head(2, 1) + data, 2, 1);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(l.ts.no_of_items, 6);
    EXPECT_FLOAT_EQ(l.ts.targets[6][1], 6.2f);
    free_training_pointers(&l.ts);
}

TEST(TrainingFile, FailuresReturnZeroAndKeepWhatWasAllocated)
{
    // vectors and matrices are the allocation counts expected after the failure; they show how far
    // the read got.
    struct Case {
        const char* what;
        std::string bytes;
        int n_in, n_out;
        std::string keys;
        int vectors, matrices;
        const char* row13;  // the disagreement message, or ""
    };
    const std::string good = file_head(3, 1) + data_lines(5, 4, 9);
    // 65536 lines at two to an item make 32768 items, one more than the 32767 an int16_t holds.
    // The matrices are not allocated then.
    std::string many_items = file_head(1, 1);  // 2-byte lines, 4-byte items
    for (int i = 0; i < 2 * 32768; ++i)
        many_items += "1\n";
    // Four lines of 301 bytes make two whole items, so the count succeeds and the matrices are
    // allocated before the read fails.
    std::string long_lines = file_head(1, 1);
    for (int i = 0; i < 4; ++i)
        long_lines += std::string(296, ' ') + "1.0\r\n";
    // The cut at byte 30 leaves the counts line, the minimum header, one 11-byte bound and a
    // single byte of the second. The line with abc is 11 bytes like its neighbours, so the count
    // is still 1 and the failure comes at the fourth value. Only a disagreement over the counts
    // and the final prompt read a key.
    const Case cases[] = {
        {"counts that differ from the setup", file_head(2, 1) + data_lines(2, 3, 9), 2, 2, "k", 0, 0,
         "These numbers do not agree with setup."},
        {"counts line without numbers", "three one\r\n" + good.substr(9), 3, 1, "k", 0, 0,
         "These numbers do not agree with setup."},
        {"node counts of 0 agree with nothing", file_head(0, 1), 0, 1, "k", 0, 0,
         "These numbers do not agree with setup."},
        {"ends among the minima", good.substr(0, 30), 3, 1, "", 1, 0, ""},
        {"text where a value belongs", file_head(3, 1) + data_lines(1, 3, 9) + "      abc\r\n", 3, 1, "", 1, 1, ""},
        {"more items than a 16-bit count holds", many_items, 1, 1, "", 1, 0, ""},
        {"lines beyond 253 characters", long_lines, 1, 1, "", 1, 1, ""},
        {"Esc at the final prompt", good, 3, 1, "\x1b", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t blocks = rt::live_blocks();
        Loaded l;
        {
            // The session and directory end with this block, before the blocks are compared, so
            // the screen has to be checked inside it.
            ScratchDir dir;
            dir.write("set.trn", c.bytes);
            PromptSession s;
            s->keys(c.keys);
            l.ts = {};
            l.result = process_training_file("set.trn", static_cast<int16_t>(c.n_in), static_cast<int16_t>(c.n_out), &l.ts);
            EXPECT_EQ(s->pending(), 0u);
            EXPECT_EQ(row(13), c.row13);
        }
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.ts.vectors_allocated, c.vectors);
        EXPECT_EQ(l.ts.matrices_allocated, c.matrices);
        free_training_pointers(&l.ts);
        // Freeing also resets the count in the record.
        EXPECT_EQ(l.ts.vectors_allocated, 0);
        EXPECT_EQ(rt::live_blocks(), blocks);
    }
}

TEST(TrainingFile, DisagreeingCountsShowBothPairs)
{
    ScratchDir dir;
    // No data is needed: the counts are compared before anything after them matters.
    dir.write("set.trn", file_head(2, 1));
    PromptSession s;
    s->keys("k");
    training_set_rec ts{};
    EXPECT_EQ(process_training_file("set.trn", 2, 2, &ts), 0);
    EXPECT_EQ(row(7), "No. of input nodes: 2");
    EXPECT_EQ(row(9), "No. of output nodes: 1");
    EXPECT_EQ(row(10), "Setup inputs: 2  outputs:  2");
    EXPECT_EQ(row(13), "These numbers do not agree with setup.");
    EXPECT_EQ(row(14), "Press any key to cancel:");
    free_training_pointers(&ts);
}

TEST(TrainingFile, MissingOrEmptyFileReturnsZero)
{
    ScratchDir dir;
    dir.write("empty.trn", "");
    PromptSession s;
    training_set_rec ts{};
    EXPECT_EQ(process_training_file("empty.trn", 1, 1, &ts), 0);  // silently: no key read
    // The key is queued only now, so that it can answer only the prompt for the absent file.
    s->keys("k");
    EXPECT_EQ(process_training_file("absent.trn", 1, 1, &ts), 0);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(ts.vectors_allocated, 0);
}

// Copies the values to indexes 1 to n. The caller frees the result with free_f_vector and the same
// lower bound, 1.
f_vector vec(std::vector<float> values)
{
    f_vector v = allocate_f_vector(1, static_cast<int16_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i) + 1] = values[i];
    return v;
}

// The working range here is 10 wide and starts at -5. 550 lies halfway between 100 and 1000, so it
// gives 0.5 * 10 - 5 = 0; 2000 and 50 lie outside and stop at 5 and -5.
TEST(Normalize, MapsOntoTheWorkingRangeAndClamps)
{
    struct Case {
        float x, min, max, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {100, 100, 1000, -5}, {1000, 100, 1000, 5}, {550, 100, 1000, 0}, {2000, 100, 1000, 5}, {50, 100, 1000, -5},
        {7, 3, 3, 0},              // no range: the middle
        {7, 0, 5e-9f, 0},          // closer than 1e-8
        {7, nan, 3, 0},            // a bound that is not a number
        {0.25f, 0, 1, -2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        f_vector x = vec({c.x});
        f_vector y = vec({0});
        f_vector mn = vec({c.min});
        f_vector mx = vec({c.max});
        // The maxima come before the minima in this call; swapping them would still compile.
        normalize_data(x, y, 1, mx, mn, 10.0f, -5.0f);
        EXPECT_FLOAT_EQ(y[1], c.expected);
        // Source and destination may be the same vector. This call also relies on the first one
        // having left x unchanged.
        normalize_data(x, x, 1, mx, mn, 10.0f, -5.0f);
        EXPECT_FLOAT_EQ(x[1], c.expected) << "in place";
        for (f_vector v : {x, y, mn, mx})
            free_f_vector(v, 1);
    }
}

TEST(Normalize, TrainingSetNormalisesInputsInPlaceAndKeepsRawTargets)
{
    Loaded l = load(file_head(2, 1) + data_lines(3, 3, 9), 2, 1);
    ASSERT_EQ(l.result, 1);
    normalize_training_set(2, 1, 10.0f, -5.0f, 0.95f, 0.05f, l.ts);
    // Bounds 0 and 10; item 2 holds 2.0, 2.1 and the target 2.2.
    EXPECT_FLOAT_EQ(l.ts.inputs[2][1], -3.0f);
    // 2.1 / 10 * 10 - 5 = -2.9. The target is scaled by 0.95 and 0.05 instead, into norm_targets,
    // and its raw value stays in targets.
    EXPECT_FLOAT_EQ(l.ts.inputs[2][2], -2.9f);
    EXPECT_FLOAT_EQ(l.ts.targets[2][1], 2.2f);
    EXPECT_FLOAT_EQ(l.ts.norm_targets[2][1], 0.22f * 0.95f + 0.05f);
    free_training_pointers(&l.ts);
}

TEST(Denormalize, MapsBackWithoutClampingAndSurvivesAZeroRange)
{
    training_set_rec ts{};
    ts.out_min = vec({10, -1});
    ts.out_max = vec({20, 1});
    f_vector y = vec({0.05f, 1.0f});
    f_vector x = vec({0, 0});
    denormalize_output(y, x, 2, 0.95f, 0.05f, ts);
    EXPECT_FLOAT_EQ(x[1], 10.0f);
    EXPECT_FLOAT_EQ(x[2], 1.0f);
    // (1.2 - 0.05) / 0.95 is about 1.21, which gives about 22.1: an output beyond the working
    // range is carried past the maximum.
    y[1] = 1.2f;
    denormalize_output(y, x, 1, 0.95f, 0.05f, ts);
    EXPECT_GT(x[1], 20.0f);
    // With a working range of 0 there is nothing to divide by, and the result is the middle of the
    // bounds: 15 for 10 and 20, 0 for -1 and 1.
    denormalize_output(y, x, 2, 0.0f, 0.5f, ts);
    EXPECT_FLOAT_EQ(x[1], 15.0f);
    EXPECT_FLOAT_EQ(x[2], 0.0f);
    // These vectors came from vec and ts.vectors_allocated was left at 0, so they are freed here
    // directly.
    for (f_vector v : {ts.out_min, ts.out_max, y, x})
        free_f_vector(v, 1);
}

}  // namespace
