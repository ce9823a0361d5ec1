/*
 * Drives TFileDialog through scripted keys and clicks on a headless console, using real files in a
 * scratch directory. The fixture's run method queues the script, executes one dialog and copies
 * its listing, directory and screen into the last... members, which tests read afterwards. Each
 * call to run replaces those copies, whereas the input history lives outside the dialogs and
 * carries over from one run to the next within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/headless.hpp"
#include "runtime/textfile.hpp"
#include "support/scratch_dir.hpp"
#include "tui/tui.hpp"

namespace fs = std::filesystem;

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

// A scratch directory made the current one for the test; its name ends in
// an e acute, UTF-8 on disk and code page 437 in the dialog.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "sub");
        for (const char* name : {"a.wts", "B.WTS", "c.txt", "sub/inner.wts"})
            std::ofstream(root / name) << "x";
        // The history is global, so it is cleared before and after each test; otherwise entries
        // from another test would upset the counts.
        historyClear();
    }
    void TearDown() override { historyClear(); }

    // Runs a file dialog on the script; returns its result and chosen name.
    std::pair<uint16_t, std::string> run(const Script& script, const char* wildcard = "*.WTS")
    {
        // The session is declared before the dialog and so outlives it. The script is queued in
        // full before execute, which then consumes it.
        con::HeadlessSession s;
        script(s.input());
        // The last argument is the history id, the same 100 that the tests pass to historyCount
        // and historyStr.
        TFileDialog d(wildcard, "WEIGHTS FILE", "~N~ame", fdOKButton, 100);
        uint16_t r = d.execute();
        lastScreen.clear();
        for (int row = 1; row <= con::screen_rows; ++row)
            lastScreen += con::row_text(row) + "\n";
        // The name is fetched whatever the result, so a cancelled dialog also returns what its
        // name line stood for.
        char name[MAXPATH];
        d.getFileName(name);
        lastDirectory = d.directory;
        lastEntries.clear();
        // The added slash tells directories from files in the expected lists; the dialog's own
        // entry names lack it.
        for (const auto& e : d.fileList->entries)
            lastEntries.push_back(e.directory ? e.name + "/" : e.name);
        return {r, name};
    }

    // Members are initialised in the order declared: scratch must come before root, and root
    // before shown, as each is built from the previous one.
    test_support::ScratchDir scratch{"my dir \xc3\xa9"};
    const fs::path root = scratch.path();
    // root as the dialog shows it
    const std::string shown = root.parent_path().string() + "/my dir \x82";
    std::vector<std::string> lastEntries;
    std::string lastDirectory;
    std::string lastScreen;  // as the dialog left it
};

TEST_F(FileDialogTest, ListsMatchingFilesWithoutRegardToCaseThenDirectories)
{
    auto [r, name] = run([](auto& in) { in.keys("\x1b"); });
    EXPECT_EQ(r, cmCancel);
    // A plain byte order would put "B.WTS" before "a.wts". c.txt fails the pattern, and
    // sub/inner.wts is absent because only the current directory is listed.
    EXPECT_EQ(lastEntries, (std::vector<std::string>{"a.wts", "B.WTS", "../", "sub/"}));
}

TEST_F(FileDialogTest, HasOnlyItsOKButton)
{
    run([](auto& in) { in.keys("\x1b"); });
    EXPECT_NE(lastScreen.find(" OK "), std::string::npos) << lastScreen;
    EXPECT_EQ(lastScreen.find("Cancel"), std::string::npos) << lastScreen;
}

TEST_F(FileDialogTest, ResultsAndPaths)
{
    using namespace con::scan;
    const std::string& dir = shown;
    struct Case {
        const char* what;
        Script script;
        uint16_t result;
        std::string name;
        std::string directory;  // where the dialog ended; empty: not checked
    };
    // Tab moves to the list, which starts on a.wts: one Down reaches B.WTS, two "..", three sub.
    // In the row that enters sub, the first Enter opens it and the second picks inner.wts, its
    // first entry. After going up, the list stands on ".." again, so the returned name lies one
    // level above the directory shown; one more Down and Enter lead back.
    const Case cases[] = {
        {"typed name", [](auto& in) { in.keys("x.wts\r"); }, cmOK, dir + "/x.wts", ""},
        {"name with a space", [](auto& in) { in.keys("new file.wts\r"); }, cmOK, dir + "/new file.wts", ""},
        {"absolute name", [](auto& in) { in.keys("/tmp/q.wts\r"); }, cmOK, "/tmp/q.wts", ""},
        {"picked from the list", [](auto& in) { in.keys("\t").ext(down).keys("\r"); }, cmOK, dir + "/B.WTS", ""},
        {"double click picks", [](auto& in) { in.click(5, 7, true); }, cmOK, dir + "/B.WTS", ""},
        {"Enter on a directory enters it",
         [](auto& in) { in.keys("\t").ext(down).ext(down).ext(down).keys("\r\r"); }, cmOK, dir + "/sub/inner.wts", ""},
        {"typed directory", [](auto& in) { in.keys("sub\r\t\r"); }, cmOK, dir + "/sub/inner.wts", ""},
        {"\"..\" goes up", [](auto& in) { in.keys("\t").ext(down).ext(down).keys("\r\x1b"); }, cmCancel,
         (root.parent_path().parent_path() / "*.WTS").string(), root.parent_path().string() + "/"},
        {"\"..\" then back down", [](auto& in) { in.keys("\t").ext(down).ext(down).keys("\r").ext(down).keys("\r\x1b"); },
         cmCancel, dir + "/a.wts", dir + "/"},
        {"a typed wildcard changes the pattern", [](auto& in) { in.keys("*.TXT\r\t\r"); }, cmOK, dir + "/c.txt", ""},
        {"cancel", [](auto& in) { in.keys("zz\x1b"); }, cmCancel, dir + "/zz", ""},
    };
    for (const Case& c : cases) {
        auto [r, name] = run(c.script);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        // Most rows leave the directory empty because the full path in the name already shows
        // where the dialog was.
        if (!c.directory.empty()) {
            EXPECT_EQ(lastDirectory, c.directory) << c.what;
        }
    }
}

// Everything in a file, read through the run-time text stream.
std::string readAll(const std::string& name)
{
    // The name is passed just as the dialog returned it, in code page 437, so a successful read
    // also proves that the run-time finds the UTF-8 name on disk. The text returned when the open
    // fails matches no expected content.
    rt::TextFile f;
    if (!f.open(name.c_str(), rt::TextFile::Mode::read))
        return "(no file)";
    std::string all;
    char buf[64];
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    while (f.gets(buf, sizeof buf))
        all += buf;
    return all;
}

// Whether any row of the screen holds the text.
bool screenHas(const std::string& text)
{
    // Rows are searched one at a time, so text that wraps onto a second row is not found.
    for (int row = 1; row <= con::screen_rows; ++row)
        if (con::row_text(row).find(text) != std::string::npos)
            return true;
    return false;
}

// Names on disk are UTF-8; the dialog lists, shows and returns them in code
// page 437, and a name that has no such form keeps its bytes both ways.
TEST_F(FileDialogTest, NamesInCodePage437OnScreenAndUtf8OnDisk)
{
    // The literals are split after the escape because b is a hex digit and would otherwise be read
    // as part of it.
    fs::create_directories(root / "\xc3\x9c" "bungen");           // Übungen
    std::ofstream(root / "\xc3\x9c" "bung.wts") << "utf-8";        // Übung.wts
    std::ofstream(root / "\xc3\x9c" "bungen/in.wts") << "inner";
    // The byte ff never occurs in UTF-8, so this name cannot be converted and must pass through
    // unchanged.
    std::ofstream(root / "\xff" "raw.wts") << "not utf-8";
    std::ofstream(root / "\xe2\x82\xac.wts") << "euro";           // € is not in the code page

    run([](auto& in) { in.keys("\x1b"); });
    // Converted names sort by their code page bytes, after the letters: 9a, then e2, then ff. The
    // scripts below count on this order: three Downs from a.wts reach the euro name and four the
    // raw one.
    EXPECT_EQ(lastEntries, (std::vector<std::string>{"a.wts", "B.WTS", "\x9a" "bung.wts", "\xe2\x82\xac.wts",
                                                     "\xff" "raw.wts", "../", "sub/", "\x9a" "bungen/"}));
    EXPECT_EQ(lastDirectory, shown + "/");
    EXPECT_TRUE(screenHas("/my dir \x82/"));

    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        std::string name;
        std::string content;
    };
    const Case cases[] = {
        {"typed in code page 437", [](auto& in) { in.keys("\x9a" "bung.wts\r"); }, shown + "/\x9a" "bung.wts",
         "utf-8"},
        {"picked, no code page 437 form",
         [](auto& in) { in.keys("\t").ext(down).ext(down).ext(down).ext(down).keys("\r"); },
         shown + "/\xff" "raw.wts", "not utf-8"},
        {"picked, a character the code page lacks",
         [](auto& in) { in.keys("\t").ext(down).ext(down).ext(down).keys("\r"); }, shown + "/\xe2\x82\xac.wts",
         "euro"},
        {"into a typed directory", [](auto& in) { in.keys("\x9a" "bungen\r\t\r"); },
         shown + "/\x9a" "bungen/in.wts", "inner"},
    };
    for (const Case& c : cases) {
        auto [r, name] = run(c.script);
        EXPECT_EQ(r, cmOK) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        // Each file has its own content, so a name that opened the wrong file would be noticed.
        EXPECT_EQ(readAll(name), c.content) << c.what;
    }
    // This looks at the last row's run, so the case that enters the directory has to stay at the
    // end of the table.
    EXPECT_EQ(lastDirectory, shown + "/\x9a" "bungen/");
}

// "W.SET  " was checked as "W.SET" but chosen with its blanks.
TEST_F(FileDialogTest, TheNameChosenIsTheOneCheckedWithoutTrailingBlanks)
{
    auto [r, name] = run([](auto& in) { in.keys("w.wts  \r"); });
    EXPECT_EQ(r, cmOK);
    EXPECT_EQ(name, shown + "/w.wts");
    ASSERT_EQ(historyCount(100), 1);
    // The history must hold the trimmed name as well, or picking it later would bring the blanks
    // back.
    EXPECT_EQ(historyStr(100, 0), shown + "/w.wts");
}

TEST_F(FileDialogTest, HistoryIsSharedByEveryDialogOfTheId)
{
    run([](auto& in) { in.keys("first.wts\r"); });
    run([](auto& in) { in.keys("second.wts\r"); });
    ASSERT_EQ(historyCount(100), 2);
    // Index 0 is the newest entry. Both dialogs are gone by now, so the entries cannot be held by
    // either of them.
    EXPECT_EQ(historyStr(100, 0), shown + "/second.wts");
    // Down in the name line opens the list; the older entry is picked.
    auto [r, name] = run([](auto& in) { in.ext(con::scan::down).ext(con::scan::down).keys("\r\r"); });
    EXPECT_EQ(r, cmOK);
    EXPECT_EQ(name, shown + "/first.wts");
    // The first Enter copies the older entry to the name line and the second accepts it. Using it
    // again moves it to the front without adding a duplicate, so the count stays at 2.
    EXPECT_EQ(historyStr(100, 0), shown + "/first.wts");
    EXPECT_EQ(historyCount(100), 2);
}

}  // namespace
