/*
 * Checks how records are written to files, read back and brought into a usable state, and how
 * failures are reported. The plain functions copy bytes between memory and a file, while
 * read_record_within_limits also ends names and clamps numbers through the item list. Failures
 * appear in a message box on the application's desktop, so a Harness exists wherever files are
 * read or written. Where no key is queued, a box ends the call with con::ScriptExhausted, which
 * means that a test without an expected error would fail if one were reported.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "harness.hpp"
#include "setup_records/file_slots.hpp"
#include "setupapp/dataitems.hpp"
#include "setupapp/records.hpp"
#include "support/deadline.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

class RecordFiles : public ::testing::Test {
protected:
    test_support::ScratchDir dir;
};

TEST_F(RecordFiles, RoundTripAndTruncation)
{
    Harness h;
    unsigned char record[566];
    // 7 is odd, so the values repeat only after 256 bytes; shifted or translated bytes would show
    // up in the comparison.
    for (size_t i = 0; i < sizeof record; ++i)
        record[i] = static_cast<unsigned char>(i * 7);
    std::string name = dir.file("a.set");
    // The file starts out longer than the record, so a write that failed to truncate it would
    // leave 1000 bytes.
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
    std::string shorter = dir.file("short.set");
    std::ofstream(shorter, std::ios::binary) << std::string(16, 'a');
    std::string longer = dir.file("long.set");
    std::ofstream(longer, std::ios::binary) << std::string(1000, 'b');
    unsigned char record[566];
    std::memset(record, 'z', sizeof record);
    // 16 bytes are read into a record of 566: the last one from the file is at index 15, and from
    // index 16 on the old 'z' stays. A short file is not reported as an error.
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
    // The literals here and below are split after the escape, since the 'b' that follows would be
    // read as another hex digit.
    std::ofstream(dir.file("\xc3\x9c" "bung.set"), std::ios::binary) << "abcd";  // Übung.set
    char record[4] = {};
    // 0x9a is U with diaeresis in code page 437, the same letter as the two UTF-8 bytes in the
    // name on disk.
    std::string name = dir.file("\x9a" "bung.set");
    read_record(name.data(), record, sizeof record);
    EXPECT_EQ(std::string(record, sizeof record), "abcd");
}

// A NUL is written to the last byte only if the field holds none, which costs a full field its
// last character: ABCDEFGH becomes ABCDEFG. Bytes after an early end stay as they are.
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

#pragma pack(push, 1)
// Packed, so the fields follow each other without gaps, as in the file. One field stands for each
// treatment that read_record_within_limits gives, according to its item or the lack of one.
struct listed_rec {
    char shown[8];                 // string item without a wildcard: a name chosen from a list
    char listed[file_name_size];   // file-name item
    int16_t count;                 // item limits 1 to 10
    char unlisted[8];              // no item
    int16_t look_ahead;            // item limits 1 to 10; 0 is kept
};
#pragma pack(pop)

// Takes the whole field, including NULs and whatever follows them, which a comparison as C strings
// would miss.
std::string bytes_of(const char* field, std::size_t size) { return std::string(field, size); }

// What a field without a NUL looks like after it was ended: size - 1 fill characters and the NUL.
std::string ended(char fill, std::size_t size) { return std::string(size - 1, fill) + '\0'; }

TEST_F(RecordFiles, ReadWithinLimitsEndsTheNamesAndClampsTheRest)
{
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no such file
        std::string shown, listed, unlisted;
        int16_t count, look_ahead;
    };
    const std::string early = std::string("ab\0", 3) + std::string(file_name_size - 3, 'B');
    const std::string henon("Henon  \0", 8);
    // Takes the values in the order of the record, with count before unlisted; Case lists both
    // numbers last. Each string must have at least the size of its field.
    const auto image = [](const std::string& shown, const std::string& listed, int16_t count,
                          const std::string& unlisted, int16_t look_ahead) {
        listed_rec r;
        std::memcpy(r.shown, shown.data(), sizeof r.shown);
        std::memcpy(r.listed, listed.data(), sizeof r.listed);
        r.count = count;
        std::memcpy(r.unlisted, unlisted.data(), sizeof r.unlisted);
        r.look_ahead = look_ahead;
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    };
    // Clamping and ending names work on the record as it stands after the read, so old bytes that
    // the file did not replace are corrected too. A look_ahead of 0 stays although the limits
    // start at 1, but 11 is still cut to 10; a count of 0 becomes 1.
    const Case cases[] = {
        // 'A' bytes make both counts 16705.
        {"a longer file without NULs", std::string(sizeof(listed_rec) + 10, 'A'), std::string(8, 'A'),
         ended('A', file_name_size), ended('A', 8), 10, 10},
        {"names that end early and values within",
         image(henon, early, 5, std::string("u\0uuuuuu", 8), 3), henon, early,
         std::string("u\0uuuuuu", 8), 5, 3},
        {"the kept value read as such, the other one below",
         image(std::string(8, 'S'), early, 0, ended('U', 8), 0), std::string(8, 'S'), early, ended('U', 8), 1, 0},
        {"the kept value above", image(std::string(8, 'S'), early, -5, ended('U', 8), 11), std::string(8, 'S'),
         early, ended('U', 8), 1, 10},
        // The record held 'z' bytes before: 'zz' makes both counts 31354.
        {"a shorter file", "xyz", "xyzzzzzz", ended('z', file_name_size), ended('z', 8), 10, 10},
        {"no file: reported, then the same steps", std::nullopt, std::string(8, 'z'), ended('z', file_name_size),
         ended('z', 8), 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        listed_rec rec;
        std::memset(&rec, 'z', sizeof rec);
        // A file-name item of the same list over another record: left alone.
        char other[file_name_size];
        std::memset(other, 'o', sizeof other);
        TDataCollection list(5, 1);
        list.insert(new tcolor_data_obj("Shown", rec.shown, string_type, 8, 0, 0, 0, 0, 1, "", 1));
        // The wildcard marks this as a file name, so it gets an end; the "Shown" item has none and
        // keeps its bytes even without a NUL.
        list.insert(new tcolor_data_obj("Listed", rec.listed, string_type, 30, 0, 0, 0, 0, 1, "*.DAT", 2));
        list.insert(new tcolor_data_obj("Count", &rec.count, int_type, 5, 1, 0, 10, 1, 1, "", 3));
        list.insert(new tcolor_data_obj("Look Ahead", &rec.look_ahead, int_type, 2, 1, 0, 10, 1, 1, "", 4));
        list.insert(new tcolor_data_obj("Other", other, string_type, 30, 0, 0, 0, 0, 1, "*.DAT", 5));
        std::string file_name = dir.file("rec.set");
        // The cases share one path, so the file of the previous case has to go before the one that
        // expects no file.
        fs::remove(file_name);
        if (c.file)
            std::ofstream(file_name, std::ios::binary) << *c.file;
        else
            h.in().keys("\r");  // closes the message box
        // The last two arguments are what the list cannot tell: name fields without an item, and
        // numbers with a value that is kept outside their limits.
        read_record_within_limits(file_name.data(), &rec, sizeof rec, &list, {{rec.unlisted, sizeof rec.unlisted}},
                                  {{&rec.look_ahead, 0}});
        EXPECT_EQ(bytes_of(rec.shown, sizeof rec.shown), c.shown);
        EXPECT_EQ(bytes_of(rec.listed, sizeof rec.listed), c.listed);
        EXPECT_EQ(bytes_of(rec.unlisted, sizeof rec.unlisted), c.unlisted);
        // By value: EXPECT_EQ binds references, and the packed fields sit at odd offsets.
        EXPECT_EQ(+rec.count, c.count);
        EXPECT_EQ(+rec.look_ahead, c.look_ahead);
        // The "Other" item has a wildcard too, but its data lies outside rec, so its bytes must
        // not change.
        EXPECT_EQ(bytes_of(other, sizeof other), std::string(sizeof other, 'o'));
        EXPECT_EQ(h.in().pending(), 0u);  // the box took its key
    }
}

TEST_F(RecordFiles, FailuresAreReportedWithTheNameCutTo30Characters)
{
    // The file name alone has more than 30 characters, so the message is cut wherever the scratch
    // directory is.
    std::string missing = dir.file("missing-record-file-with-a-long-name.set");
    fs::create_directory(dir.path() / "adir");
    std::string directory = dir.file("adir");
    // Opening a FIFO waits for its other end: it must be refused instead.
    std::string fifo = dir.file("p.set");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    test_support::Deadline deadline;
    test_support::PseudoTerminal terminal;
    // An empty name would turn the terminal case into a second empty-name case.
    ASSERT_NE(terminal.name(), "");
    struct Case {
        const char* what;
        bool write;
        std::string name;
        std::string message;
    };
    // Names of up to 30 characters are expected whole, which is why the terminal's name is not cut
    // here. On Linux /proc/self/mem can be opened, but reading at its start fails, so it reaches
    // the read error instead of the open error.
    const Case cases[] = {
        {"missing file", false, missing, "Problem opening file " + missing.substr(0, 30)},
        {"no such directory", true, dir.file("nodir/x.set"),
         "Problem opening file " + dir.file("nodir/x.set").substr(0, 30)},
        {"directory as a record", false, directory, "Problem opening file " + directory.substr(0, 30)},
        {"FIFO as a record", false, fifo, "Problem opening file " + fifo.substr(0, 30)},
        {"FIFO as a save", true, fifo, "Problem opening file " + fifo.substr(0, 30)},
        // Open Setup Rec... /dev/tty waited in its read: no key worked.
        {"terminal as a record", false, terminal.name(), "Problem opening file " + terminal.name()},
        {"device as a record", false, "/dev/zero", "Problem opening file /dev/zero"},
        {"a read that fails", false, "/proc/self/mem", "Problem reading file /proc/self/mem"},
        {"empty name", true, "", "Problem opening file "},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so no message of an earlier one can be found.
        Harness h;
        unsigned char record[8];
        std::memset(record, 'r', sizeof record);
        std::string name = c.name;
        // Stays empty if no box appears, and then the search below fails the case.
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
        // Finding the first 30 characters would also succeed on an uncut name, so the first 31
        // must not be found.
        if (c.name.size() > 30) {
            EXPECT_EQ(squeeze(message).find(squeeze(c.name.substr(0, 31))), std::string::npos) << c.what;
        }
        // A failed read must leave the caller's record as it was.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 8), std::string(8, 'r')) << c.what;
    }
}

// /dev/full can be opened, but writes to it fail as on a full disk. For 16 bytes a buffered write
// may fail only when it is flushed, so the error has to be noticed there as well.
TEST_F(RecordFiles, FullDiskIsReported)
{
    // The device is not present on every system.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Harness h;
    char name[] = "/dev/full";
    unsigned char record[16] = {};
    // No key is queued, so the exception means that a box was waiting; the next line checks that
    // it is the one for writing, not for opening.
    EXPECT_THROW(write_record(name, record, sizeof record), con::ScriptExhausted);
    EXPECT_TRUE(screen_has("Problem writing file"));
}

}  // namespace
