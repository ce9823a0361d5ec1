#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "harness.hpp"
#include "setupapp/dataitems.hpp"
#include "setupapp/dialogs.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/scratch_dir.hpp"
#include "tui/filedialog.hpp"

namespace fs = std::filesystem;

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

TEST(SmallDialogs, TheRectTable)
{
    // n is the number of items and a the length of one; b and c are the title and label lengths,
    // so "Shuffle Input Order?" gives 20 and 20.
    struct Case {
        int n, a, b, c;
        // The right and bottom ends are exclusive: TRect(20, 1, 60, 22) is 40 columns by 21 rows.
        // Left and right ends add up to 80 in each case, so the frame stays centred when it
        // widens, as with 8 and 72 for the title of 60.
        TRect frame;
    };
    const Case cases[] = {
        {16, 13, 10, 10, TRect(20, 1, 60, 22)},  // the colours: 25 rows cut to 21
        {2, 6, 20, 20, TRect(20, 6, 60, 17)},    // Yes/No of "Shuffle Input Order?"
        {19, 50, 16, 0, TRect(11, 1, 69, 22)},   // a list of 19 items
        {4, 50, 16, 0, TRect(11, 6, 69, 17)},
        {4, 50, 60, 0, TRect(8, 6, 72, 17)},     // a long title widens it
        {3, 6, 10, 30, TRect(19, 5, 61, 17)},    // a long label widens it
    };
    for (const Case& c : cases)
        EXPECT_EQ(the_rect(c.n, c.a, c.b, c.c), c.frame) << c.n << " " << c.a << " " << c.b << " " << c.c;
}

TEST(SmallDialogs, StringArrayAndCentredText)
{
    // The array needs room for every string of the table, here 16.
    const char* strings[max_choices] = {};
    get_tpstring_array(color_names, 16, 13, strings);
    // Each name is padded with blanks to 12 characters, which with the NUL makes the 13 passed as
    // the string size.
    EXPECT_STREQ(strings[14], "Yellow      ");
    // The array holds pointers into the table itself, not copies, so the table must outlive the
    // array.
    EXPECT_EQ(strings[15], &color_names[15][0]);

    Harness h;
    TDialog d(TRect(0, 0, 36, 17), "T");
    insert_static_text(&d, 5, "by");
    // half = 2, centre = 18: columns 16 to 19.
    TView* text = d.first();
    // The box is 4 columns wide for a text of 2, since it reaches half = 2 to either side of the
    // centre; the end column 20 is exclusive.
    EXPECT_EQ(text->getBounds(), TRect(16, 5, 20, 6));
}

// An int field at an odd offset, as in the packed records.
struct Field {
    // The alignment of 4 makes bytes + 1 an odd address for certain. Seven bytes remain from
    // there, enough for a 16-bit value.
    alignas(4) unsigned char bytes[8] = {};
    void* at() { return bytes + 1; }
    int16_t get()
    {
        // The bytes are copied because reading through an int16_t pointer at an odd address is
        // undefined behaviour.
        int16_t v;
        std::memcpy(&v, at(), sizeof v);
        return v;
    }
    void set(int16_t v) { std::memcpy(at(), &v, sizeof v); }
};

TEST(NumericDialog, LayoutOfNoOfInputs)
{
    // The Harness must stay alive until the last screen check, as it owns the session that the
    // dialog draws on.
    Harness h;
    Field f;
    f.set(0);
    // After the label come the entry width 5, 0 decimals and the flag 1 that turns the limits on,
    // then the limits 1 and 1000.
    EXPECT_THROW(numeric_dialog("No. of Inputs", 5, 0, 1, 1.0f, 1000.0f, int_type, f.at()), con::ScriptExhausted);
    // 40 columns from 20, rows 7 to 17 of the desktop.
    EXPECT_EQ(desk_char(20, 7), 0xc9);
    EXPECT_EQ(desk_char(59, 7), 0xbb);
    EXPECT_EQ(desk_char(20, 17), 0xc8);
    EXPECT_EQ(desk_char(59, 17), 0xbc);
    // Column 60 is the first one past the right edge at 59, so the frame must not reach it.
    EXPECT_EQ(desk_char(60, 12), 0xb1);
    // The title with its two blanks takes 15 of the 40 columns, so it starts at 20 + (40 - 15) / 2
    // = 32, rounded down.
    EXPECT_EQ(desk_text(32, 7, 15), " No. of Inputs ");
    EXPECT_EQ(desk_text(22, 9, 22), " Enter No. of Inputs: ");
    EXPECT_EQ(desk_text(26, 13, 21), "(Min:  1, Max:  1000)");
    EXPECT_EQ(desk_text(22, 15, 13), "  OK (Enter) ");
    EXPECT_EQ(desk_text(40, 15, 13), " Cancel (Esc)");
    // The entry (columns 16 to 23) starts with the value in 5 columns.
    EXPECT_NE(desk_text(36, 11, 8).find("    0"), std::string::npos) << desk_text(36, 11, 8);
}

TEST(NumericDialog, WithoutLimitsTheButtonsMoveUp)
{
    Harness h;
    Field f;
    // With the flag 0 the two limits are not used and their row is left out, which brings the
    // buttons from row 15 up to row 13.
    EXPECT_THROW(numeric_dialog("Count", 5, 0, 0, 0.0f, 0.0f, int_type, f.at()), con::ScriptExhausted);
    EXPECT_FALSE(screen_has("(Min:"));
    EXPECT_EQ(desk_text(22, 13, 13), "  OK (Enter) ");
}

TEST(NumericDialog, EntriesOfNoOfInputs)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        int16_t stored;
        const char* box;  // message shown when the script ends, or nullptr
    };
    // The field holds 3 before each case, so a 3 afterwards means nothing was stored. The first
    // key typed replaces the preset entry, and one backspace empties it. In the Insert case "12",
    // Left and "5" give 152, where overwriting would give 15. In "1001\r\r7\r" the second Enter
    // closes the message box and the entry starts afresh; without the 7, a further Enter confirms
    // the old 3.
    const Case cases[] = {
        {"accepts 12", [](auto& in) { in.keys("12\r"); }, 12, nullptr},
        {"truncates 12.7", [](auto& in) { in.keys("12.7\r"); }, 12, nullptr},
        {"ignores what follows a number", [](auto& in) { in.keys("1-2\r"); }, 1, nullptr},
        {"letters, '+' and 'e' have no effect", [](auto& in) { in.keys("a1b+2e\r"); }, 12, nullptr},
        {"Ctrl keys and Insert have no effect",
         [](auto& in) { in.keys("12").key(0x01, 0x1e).ext(ins).ext(left).keys("5\r"); }, 152, nullptr},
        {"edit keys", [](auto& in) {
             // "123" with two Lefts puts the cursor before the 2, Del leaves "13", Home and 9 make
             // "913", and End with a backspace leaves "91".
             in.keys("123").ext(left).ext(left).ext(del).ext(home).keys("9").ext(end).keys("\b\r");
         }, 91, nullptr},
        {"Alt-K confirms", [](auto& in) { in.keys("5").alt('k'); }, 5, nullptr},
        {"Cancel keeps the field", [](auto& in) { in.keys("77\x1b"); }, 3, nullptr},
        {"refuses 0", [](auto& in) { in.keys("0\r"); }, 3, "Value out of range."},
        {"refuses 1001", [](auto& in) { in.keys("1001\r"); }, 3, "Value out of range."},
        {"refuses an empty entry", [](auto& in) { in.keys("\b\r"); }, 3, "Invalid Numeric"},
        {"refuses a lone '-'", [](auto& in) { in.keys("-\r"); }, 3, "Invalid Numeric"},
        {"asks again after the box", [](auto& in) { in.keys("1001\r\r7\r"); }, 7, nullptr},
        {"asks again with the old value", [](auto& in) { in.keys("1001\r\r\r"); }, 3, nullptr},
    };
    for (const Case& c : cases) {
        Harness h;
        c.script(h.in());
        Field f;
        f.set(3);
        // A refused entry leaves its message box waiting for a key, so the script runs out there
        // and the text can still be read from the screen.
        if (c.box) {
            EXPECT_THROW(numeric_dialog("No. of Inputs", 5, 0, 1, 1.0f, 1000.0f, int_type, f.at()),
                         con::ScriptExhausted)
                << c.what;
            EXPECT_TRUE(screen_has(c.box)) << c.what;
        } else {
            numeric_dialog("No. of Inputs", 5, 0, 1, 1.0f, 1000.0f, int_type, f.at());
            // Keys left over would mean that the dialog closed too early, for instance by
            // accepting an entry before the last Enter.
            EXPECT_EQ(h.in().pending(), 0u) << c.what;
        }
        EXPECT_EQ(f.get(), c.stored) << c.what;
    }
}

TEST(NumericDialog, KindsStoreTheirWidth)
{
    struct Case {
        const char* what;
        tdata_type type;
        const char* keys;
        // The expected value is unsigned because the field is read as int16_t: 40000 comes back as
        // 40000 - 65536 = -25536, and the cast turns it into 40000 again. For -2.9 the stored
        // value is -2, or 65534; rounding would give 65533.
        uint16_t bits;
    };
    const Case cases[] = {
        {"int wraps to 16 bits", int_type, "40000\r", 40000},
        {"word takes -1 as 65535", word_type, "-1\r", 65535},
        {"unsigned truncates toward zero", unsigned_type, "-2.9\r", 65534},
    };
    for (const Case& c : cases) {
        Harness h;
        h.in().keys(c.keys);
        Field f;
        // The limits must be off here, as 40000 and the negative entries lie outside 0 to 0.
        numeric_dialog("N", 6, 0, 0, 0.0f, 0.0f, c.type, f.at());
        EXPECT_EQ(static_cast<uint16_t>(f.get()), c.bits) << c.what;
    }
}

TEST(NumericDialog, FloatFieldOfThePackedRecord)
{
    ff_setup_rec rec;
    initialize_ff_setup(&rec);
    // The address is built from the byte offset as a void pointer, because a float pointer to a
    // member of the packed record could be misaligned.
    void* threshold = reinterpret_cast<char*>(&rec) + offsetof(ff_setup_rec, error_threshold);
    void* alpha = reinterpret_cast<char*>(&rec) + offsetof(ff_setup_rec, alpha);
    {
        Harness h;
        // Width 8 and 6 decimals apply to the preset as well as to both limits, so 1e-6f shows as
        // 0.000001 and not as zero.
        EXPECT_THROW(numeric_dialog("Error Threshold", 8, 6, 1, 1e-6f, 1.0f, float_type, threshold),
                     con::ScriptExhausted);
        EXPECT_TRUE(screen_has("0.010000"));
        EXPECT_TRUE(screen_has("(Min: 0.000001, Max: 1.000000)"));
    }
    Harness h;
    h.in().keys("0.25\r");
    numeric_dialog("Alpha", 7, 4, 1, 0.0f, 10.0f, float_type, alpha);
    // Unary plus makes a copy, since EXPECT_EQ takes its arguments by reference. The exact
    // comparison is fine because 0.25 has an exact float value.
    EXPECT_EQ(+rec.alpha, 0.25f);
    // The entry is just over the maximum of 10. The first Esc closes the message box and the
    // second cancels the dialog, so the 0.25 stored before must remain.
    h.in().keys("10.00001\r\x1b\x1b");
    numeric_dialog("Alpha", 7, 4, 1, 0.0f, 10.0f, float_type, alpha);
    EXPECT_EQ(+rec.alpha, 0.25f);
}

TEST(ChoiceDialogs, ColourChoiceLayoutAndResult)
{
    {
        Harness h;
        // The value counts from 1: 15 selects the fifteenth name, Yellow, which has index 14 in
        // color_names.
        unsigned short v = 15;
        EXPECT_THROW(radio_dialog("VGA Colors", "Line Color", color_names, 16, 13, &v), con::ScriptExhausted);
        EXPECT_EQ(desk_char(20, 1), 0xc9);
        EXPECT_EQ(desk_char(59, 21), 0xbc);
        EXPECT_EQ(desk_text(22, 3, 19), " Select Line Color:");
        // Item k stands in row k + 4, so Black is in row 5 and White in row 20, the last one
        // inside the frame that ends at row 21.
        EXPECT_NE(desk_text(22, 5, 36).find("Black"), std::string::npos);
        EXPECT_NE(desk_text(22, 19, 36).find("Yellow"), std::string::npos);
        EXPECT_NE(desk_text(22, 20, 36).find("White"), std::string::npos);
        EXPECT_FALSE(screen_has("OK (Enter)"));  // below the frame
    }
    struct Case {
        const char* what;
        Script script;
        unsigned short value;
    };
    // Down moves the choice from 15 to 16 and two Ups move it to 13, but only Enter writes it
    // back; after Esc the variable still holds 15.
    const Case cases[] = {
        {"Enter keeps the preset", [](auto& in) { in.keys("\r"); }, 15},
        {"Down Enter", [](auto& in) { in.ext(con::scan::down).keys("\r"); }, 16},
        {"Up Up Enter", [](auto& in) { in.ext(con::scan::up).ext(con::scan::up).keys("\r"); }, 13},
        {"Esc", [](auto& in) { in.ext(con::scan::down).keys("\x1b"); }, 15},
    };
    for (const Case& c : cases) {
        Harness h;
        c.script(h.in());
        unsigned short v = 15;
        radio_dialog("VGA Colors", "Line Color", color_names, 16, 13, &v);
        EXPECT_EQ(v, c.value) << c.what;
    }
}

TEST(ChoiceDialogs, YesNoLayoutAndNormalisation)
{
    {
        Harness h;
        // boolean_dialog takes the variable by reference and writes to it even on Cancel, when it
        // turns a nonzero value into 1.
        boolean v = 1;
        EXPECT_THROW(boolean_dialog("Shuffle Input Order?", v), con::ScriptExhausted);
        EXPECT_EQ(desk_char(20, 6), 0xc9);
        EXPECT_EQ(desk_char(59, 16), 0xbc);
        EXPECT_EQ(desk_text(29, 6, 22), " Shuffle Input Order? ");
        EXPECT_EQ(desk_text(22, 8, 30), " Select Shuffle Input Order?: ");
        EXPECT_NE(desk_text(22, 10, 36).find("Yes"), std::string::npos);
        EXPECT_NE(desk_text(22, 11, 36).find("No"), std::string::npos);
        EXPECT_EQ(desk_text(22, 13, 13), "  OK (Enter) ");
    }
    struct Case {
        const char* what;
        boolean stored;
        Script script;
        boolean result;
    };
    // The value 5 shows that Cancel normalises too, and -1 that the sign does not matter. The
    // letter y only moves the choice to Yes; Enter is still needed to confirm it.
    const Case cases[] = {
        {"Yes confirmed", 1, [](auto& in) { in.keys("\r"); }, 1},
        {"No chosen", 1, [](auto& in) { in.ext(con::scan::down).keys("\r"); }, 0},
        {"a stored 5 becomes 1 on Cancel", 5, [](auto& in) { in.keys("\x1b"); }, 1},
        {"a stored -1 becomes 1 on OK", -1, [](auto& in) { in.alt('k'); }, 1},
        {"No stays 0 on Cancel", 0, [](auto& in) { in.ext(con::scan::up).keys("\x1b"); }, 0},
        {"hot letter Y", 0, [](auto& in) { in.keys("y\r"); }, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        c.script(h.in());
        boolean v = c.stored;
        boolean_dialog("Shuffle Input Order?", v);
        EXPECT_EQ(v, c.result) << c.what;
    }
}

TEST(ChoiceDialogs, CheckBoxesGiveABitMask)
{
    struct Case {
        Script script;
        unsigned short value;
    };
    // The preset 5 is binary 101, so A and C are marked. Down and Space add B, worth 2, for 7.
    // Space on A clears its 1 and leaves 4. Esc drops the change and keeps 5.
    const Case cases[] = {
        {[](auto& in) { in.ext(con::scan::down).keys(" \r"); }, 7},
        {[](auto& in) { in.keys(" ").alt('k'); }, 4},
        {[](auto& in) { in.keys(" \x1b"); }, 5},
    };
    // Each row is exactly 4 bytes, three characters and the NUL, and this is the size passed with
    // the count 3.
    static const char choices[3][4] = {"~A~", "~B~", "~C~"};
    for (const Case& c : cases) {
        Harness h;
        c.script(h.in());
        unsigned short v = 5;
        check_box_dialog("Marks", "Marks", choices, 3, 4, &v);
        EXPECT_EQ(v, c.value);
    }
}

// A scratch directory with a space and a non-ASCII character in its name,
// made the current one.
class FileNameDialog : public ::testing::Test {
protected:
    void SetUp() override { historyClear(); }
    void TearDown() override { historyClear(); }
    test_support::ScratchDir scratch{"my dir \xc3\xa9"};
    const fs::path root = scratch.path();
    // root in code page 437, as the dialog gives it
    const std::string shown = root.parent_path().string() + "/my dir \x82";
};

TEST_F(FileNameDialog, ChosenCancelledAndTooLong)
{
    char target[file_name_size];
    {
        Harness h;
        h.in().keys("net one.wts\r");
        std::strcpy(target, "");
        get_file_name_dlg("*.WTS", "Output Wts File Name", target);
        EXPECT_EQ(std::string(target), shown + "/net one.wts");
    }
    {
        Harness h;
        h.in().keys("other.wts\x1b");
        std::strcpy(target, "");
        get_file_name_dlg("*.WTS", "Output Wts File Name", target);
        EXPECT_STREQ(target, "");
    }
    // A full path of 65 characters goes in relative to the current directory.
    std::string name(64 - shown.size() - 1, 'n');
    struct Case {
        std::string typed;
        std::string stored;
    };
    for (const Case& c : {Case{name, shown + "/" + name}, Case{name + "x", name + "x"}}) {
        Harness h;
        h.in().keys(c.typed + "\r");
        std::strcpy(target, "old");
        get_file_name_dlg("*.WTS", "T", target);
        EXPECT_EQ(std::string(target), c.stored);
        EXPECT_EQ(h.in().pending(), 0u);
    }
}

// In a directory deeper than 64 characters a name is stored relative to it;
// a name too long even so gets an error box and leaves the old name.
TEST_F(FileNameDialog, DeepCurrentDirectory)
{
    const std::string deep(70, 'd');
    fs::create_directories(root / deep / "sub");
    fs::current_path(root / deep);
    const std::string longest(64, 'r');
    struct Case {
        const char* what;
        std::string keys;
        std::string stored;
    };
    const Case cases[] = {
        {"a name in it", "a.set\r", "a.set"},
        {"a name below it", "sub/b.set\r", "sub/b.set"},
        {"the longest relative name", longest + "\r", longest},
        {"a short path above it stays absolute", "../c.set\r", shown + "/c.set"},
        {"too long: the box, then the old name", longest + "r\r\r", "old"},
    };
    char target[file_name_size];
    for (const Case& c : cases) {
        Harness h;
        h.in().keys(c.keys);
        std::strcpy(target, "old");
        get_file_name_dlg("*.SET", "SETUP RECORD", target);
        EXPECT_EQ(std::string(target), c.stored) << c.what;
        EXPECT_EQ(h.in().pending(), 0u) << c.what;
    }

    Harness h;
    h.in().keys(longest + "r\r");
    std::strcpy(target, "old");
    EXPECT_THROW(get_file_name_dlg("*.SET", "SETUP RECORD", target), con::ScriptExhausted);
    for (const char* line : {"File name too long: more than 64", "characters, even relative to the", "current directory."})
        EXPECT_TRUE(screen_has(line)) << line;
    EXPECT_STREQ(target, "old");
}

}  // namespace
