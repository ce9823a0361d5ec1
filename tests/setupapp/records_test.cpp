#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.hpp"
#include "setupapp/records.hpp"
#include "support/deadline.hpp"

namespace fs = std::filesystem;

namespace {

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/sa_rec_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(RecordFiles, RoundTripAndTruncation)
{
    Harness h;
    unsigned char record[566];
    for (size_t i = 0; i < sizeof record; ++i)
        record[i] = static_cast<unsigned char>(i * 7);
    std::string name = path("a.set");
    std::ofstream(name) << std::string(1000, 'x');
    write_record(name.data(), record, sizeof record);
    EXPECT_EQ(fs::file_size(name), sizeof record);
    unsigned char back[566] = {};
    read_record(name.data(), back, sizeof back);
    EXPECT_EQ(std::memcmp(record, back, sizeof record), 0);
}

TEST_F(RecordFiles, ShortAndLongFilesChangeOnlyWhatTheyHold)
{
    Harness h;
    std::string shorter = path("short.set");
    std::ofstream(shorter, std::ios::binary) << std::string(16, 'a');
    std::string longer = path("long.set");
    std::ofstream(longer, std::ios::binary) << std::string(1000, 'b');
    unsigned char record[566];
    std::memset(record, 'z', sizeof record);
    read_record(shorter.data(), record, sizeof record);
    EXPECT_EQ(record[15], 'a');
    EXPECT_EQ(record[16], 'z');
    EXPECT_EQ(record[565], 'z');
    unsigned char small[16];
    std::memset(small, 'z', sizeof small);
    read_record(longer.data(), small, sizeof small);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 16), std::string(16, 'b'));
}

TEST_F(RecordFiles, ReadsAFileNamedInUtf8UnderItsCodePage437Name)
{
    Harness h;
    std::ofstream(path("\xc3\x9c" "bung.set"), std::ios::binary) << "abcd";  // Übung.set
    char record[4] = {};
    std::string name = path("\x9a" "bung.set");
    read_record(name.data(), record, sizeof record);
    EXPECT_EQ(std::string(record, sizeof record), "abcd");
}

TEST(NameField, GetsAnEndOnlyWhenItHasNone)
{
    struct Case {
        const char* what;
        std::string field;  // 8 bytes
        std::string after;
    };
    const Case cases[] = {
        {"ends early, bytes after the end", std::string("AB\0", 3) + "BBBBB", std::string("AB\0", 3) + "BBBBB"},
        {"ends in the last byte", std::string("ABCDEFG\0", 8), std::string("ABCDEFG\0", 8)},
        {"no end at all", "ABCDEFGH", std::string("ABCDEFG\0", 8)},
        {"empty", std::string(8, '\0'), std::string(8, '\0')},
    };
    for (const Case& c : cases) {
        char field[8];
        std::memcpy(field, c.field.data(), sizeof field);
        end_name_field(field, sizeof field);
        EXPECT_EQ(std::string(field, sizeof field), c.after) << c.what;
    }
}

TEST_F(RecordFiles, FailuresAreReportedWithTheNameCutTo30Characters)
{
    std::string missing = path("missing-record-file-with-a-long-name.set");
    fs::create_directory(dir / "adir");
    std::string directory = path("adir");
    // Opening a FIFO waits for its other end: it must be refused instead.
    std::string fifo = path("p.set");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    test_support::Deadline deadline;
    struct Case {
        const char* what;
        bool write;
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", false, missing, "Problem opening file " + missing.substr(0, 30)},
        {"no such directory", true, path("nodir/x.set"), "Problem opening file " + path("nodir/x.set").substr(0, 30)},
        {"directory as a record", false, directory, "Problem opening file " + directory.substr(0, 30)},
        {"FIFO as a record", false, fifo, "Problem opening file " + fifo.substr(0, 30)},
        {"FIFO as a save", true, fifo, "Problem opening file " + fifo.substr(0, 30)},
        {"a read that fails", false, "/proc/self/mem", "Problem reading file /proc/self/mem"},
        {"empty name", true, "", "Problem opening file "},
    };
    for (const Case& c : cases) {
        Harness h;
        unsigned char record[8];
        std::memset(record, 'r', sizeof record);
        std::string name = c.name;
        std::string message;
        try {
            if (c.write)
                write_record(name.data(), record, sizeof record);
            else
                read_record(name.data(), record, sizeof record);
        } catch (const con::ScriptExhausted&) {
            // The box waits for its key: the screen shows the message.
            for (int y = 10; y <= 13; ++y)
                message += textAt(23, y, 34);
        }
        // The box wraps the text: compare without the layout.
        auto squeeze = [](std::string s) {
            std::string out;
            for (char ch : s)
                if (ch != ' ')
                    out += ch;
            return out;
        };
        EXPECT_NE(squeeze(message).find(squeeze(c.message)), std::string::npos) << c.what;
        if (c.name.size() > 30) {
            EXPECT_EQ(squeeze(message).find(squeeze(c.name.substr(0, 31))), std::string::npos) << c.what;
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 8), std::string(8, 'r')) << c.what;
    }
}

TEST_F(RecordFiles, FullDiskIsReported)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Harness h;
    char name[] = "/dev/full";
    unsigned char record[16] = {};
    EXPECT_THROW(write_record(name, record, sizeof record), con::ScriptExhausted);
    EXPECT_TRUE(screen_has("Problem writing file"));
}

}  // namespace
