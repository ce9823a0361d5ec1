#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/headless.hpp"
#include "util/files.hpp"
#include "util/scratch.hpp"

namespace {

using util_test::row;
using util_test::ScratchDir;

std::size_t open_descriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(Files, InputFileOpensAtItsStartAndReportsItsSize)
{
    ScratchDir dir;
    std::string text = "first line\r\n";
    text += std::string(1234 - text.size(), 'x');
    dir.write("data.trn", text);
    con::HeadlessSession s;
    rt::TextFile f;
    EXPECT_EQ(open_input_text_file(f, "data.trn"), 1234);
    ASSERT_TRUE(f.is_open());
    char line[40];
    ASSERT_NE(f.gets(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "first line\n");
    EXPECT_EQ(row(1), "");
}

TEST(Files, InputFileFailuresReturnZeroWithNoStreamOpen)
{
    struct Case {
        const char* what;
        const char* name;
        int message_row;  // 0: nothing shown
        const char* message;
        bool waits;
    };
    const Case cases[] = {
        {"no name", nullptr, 3, "Input file name is blank.", true},
        {"empty name", "", 3, "Input file name is blank.", true},
        {"missing", "absent.trn", 9, "Problem opening input file absent.trn.", true},
        {"directory", "sub", 9, "Problem opening input file sub.", true},
        {"wildcard", "*.trn", 9, "Problem opening input file *.trn.", true},
        {"empty file", "empty.trn", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("data.trn", "1 2\r\n");
        dir.write("empty.trn", "");
        std::filesystem::create_directory(dir.file("sub"));
        con::HeadlessSession s;
        if (c.waits)
            s->keys("x");
        rt::TextFile f;
        const std::size_t descriptors = open_descriptors();
        EXPECT_EQ(open_input_text_file(f, c.name), 0);
        EXPECT_FALSE(f.is_open());
        EXPECT_EQ(open_descriptors(), descriptors);
        EXPECT_EQ(s->pending(), 0u);
        if (c.message_row == 0) {
            for (int r = 1; r <= con::screen_rows; ++r)
                EXPECT_EQ(row(r), "");
        } else {
            EXPECT_EQ(row(c.message_row), c.message);
        }
        if (c.message_row == 9) {
            EXPECT_EQ(row(10), "Hit key to continue:");
        }
    }
}

TEST(Files, OutputFileIsCreatedOrReported)
{
    ScratchDir dir;
    con::HeadlessSession s;
    rt::TextFile f;
    ASSERT_EQ(open_output_text_file(f, "out.wts"), 1);
    f.printf("1\n");
    ASSERT_EQ(close_output_text_file(f, "out.wts"), 1);
    EXPECT_EQ(dir.read("out.wts"), "1\r\n");

    // A blank name is reported without waiting: the script holds no key.
    EXPECT_EQ(open_output_text_file(f, ""), 0);
    EXPECT_EQ(row(3), "Output file name is blank.");

    s->keys("q");
    EXPECT_EQ(open_output_text_file(f, "no/such/out.wts"), 0);
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(row(9), "Problem opening output file no/such/out.wts.");
    EXPECT_EQ(s->pending(), 0u);
}

TEST(Files, ErrorMessageReturnsTheKey)
{
    con::HeadlessSession s;
    s->keys("Z");
    con::printf("old text");
    EXPECT_EQ(file_error_message("W.DAT", "output"), 'Z');
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(9), "Problem opening output file W.DAT.");
    EXPECT_EQ(con::where_x(), 22);
    EXPECT_EQ(con::where_y(), 10);
}

TEST(Files, CopyReproducesTheSource)
{
    struct Case {
        const char* what;
        std::size_t size;
    };
    const Case cases[] = {{"blocks and bytes", 450}, {"whole blocks", 400}, {"empty", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string bytes;
        for (std::size_t k = 0; k < c.size; ++k)
            bytes.push_back(static_cast<char>(k * 7 % 256));
        dir.write("src.wts", bytes);
        dir.write("dst.wts", std::string(900, 'o'));  // truncated by the copy
        EXPECT_EQ(fcopy("src.wts", "dst.wts"), 0);
        EXPECT_EQ(dir.read("dst.wts"), bytes);
    }
}

// Names come typed in code page 437; the files on disk carry UTF-8 names.
TEST(Files, InputFileAndCopySourceTakeCodePage437Names)
{
    ScratchDir dir;
    dir.write("\xc3\x9c" "bung.trn", "one\r\n");  // Übung.trn
    con::HeadlessSession s;
    rt::TextFile f;
    EXPECT_EQ(open_input_text_file(f, "\x9a" "bung.trn"), 5);
    EXPECT_TRUE(f.is_open());
    EXPECT_EQ(fcopy("\x9a" "bung.trn", "copy.trn"), 0);
    EXPECT_EQ(dir.read("copy.trn"), "one\r\n");
}

TEST(Files, CopyFailuresLeaveNothingOpen)
{
    ScratchDir dir;
    dir.write("src.wts", std::string(450, 'a'));
    const std::size_t descriptors = open_descriptors();
    EXPECT_EQ(fcopy("absent.wts", "dst.wts"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dst.wts")));
    EXPECT_EQ(fcopy("src.wts", "no/such/dst.wts"), -2);
    // Regression: a destination that cannot take the bytes was reported as copied.
    EXPECT_EQ(fcopy("src.wts", "/dev/full"), -2);
    EXPECT_EQ(open_descriptors(), descriptors);
    // A copy onto itself keeps the bytes: the source is read before it is replaced.
    EXPECT_EQ(fcopy("src.wts", "src.wts"), 0);
    EXPECT_EQ(dir.read("src.wts"), std::string(450, 'a'));
}

}  // namespace
