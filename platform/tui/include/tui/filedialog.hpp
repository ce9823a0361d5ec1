// Choosing a file: name line with history, the directory's list, names as absolute paths.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tui/controls.hpp"
#include "tui/inputline.hpp"
#include "tui/lists.hpp"
#include "tui/window.hpp"

// File dialog options.
constexpr uint16_t fdOKButton = 0x0001;

constexpr int MAXPATH = 260;  // bytes of a name buffer, NUL included

// Names remembered per history id, shared by every view of the program
// that uses the id; the most recent first, no duplicates.
void historyAdd(uint8_t id, const char* str);
int historyCount(uint8_t id);
const char* historyStr(uint8_t id, int index);
void historyClear();

// A small button beside an input line that opens the line's history list;
// Down in the line opens it too. Choosing an entry puts it into the line.
class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId);
    void draw() override;
    void handleEvent(TEvent& event) override;

    TInputLine* link;
    uint8_t historyId;

private:
    void openList();
};

// The entries of a file dialog's directory: matching files, then the
// directories to move into ("..", then the others, shown with a '/').
class TFileList : public TListViewer {
public:
    TFileList(const TRect& bounds, TScrollBar* aScrollBar);
    void getText(char* dest, short item, short maxLen) override;
    void focusItem(short item) override;
    void selectItem(short item) override;
    void setState(uint16_t aState, bool enable) override;
    // Reads dir (absolute, ending in '/') for names matching the wildcard
    // without regard to case.
    void readDirectory(const std::string& dir, const std::string& wildCard);

    struct Entry {
        std::string name;
        bool directory;
    };
    std::vector<Entry> entries;
};

// Asks for a file name: the name line (with the history list histId), the
// list of files and directories, the current directory. OK on a wildcard
// changes the pattern, on a directory enters it; otherwise the name is
// recorded in the history and the dialog ends. getFileName gives the name
// as an absolute path. Names here are in the screen's form (code page 437).
class TFileDialog : public TDialog {
public:
    TFileDialog(const char* aWildCard, const char* aTitle, const char* inputName, uint16_t aOptions,
                uint8_t histId);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    // Writes at most MAXPATH - 1 bytes and the NUL.
    void getFileName(char* s);
    // The name as an absolute path when it fits into size bytes with its
    // NUL, else relative to the current directory when that fits; false,
    // with s left alone, when neither does.
    bool getFileName(char* s, int size);

    TInputLine* fileName;
    TFileList* fileList;
    THistory* history;
    std::string wildCard;
    std::string directory;  // absolute, ending in '/'

private:
    std::string fullName(const std::string& typed) const;
    void changeDirectory(const std::string& dir, const std::string& pattern);
    TStaticText* dirInfo_;
};
