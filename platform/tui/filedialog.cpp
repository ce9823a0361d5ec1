/*
 * Runs the file dialog's name line, history drop-down and directory list, which meet in one
 * string, the text of the name line. Moving in the list broadcasts the focused entry and the
 * dialog copies it into the line. Choosing an entry posts cmOK, and valid() then decides from the
 * line alone whether to change the pattern, enter a directory or accept the name. Names are kept
 * in screen form and pass through rt::fs_name before a directory is opened or tested.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "colors.hpp"
#include "hotkey.hpp"
#include "runtime/fsname.hpp"
#include "tui/filedialog.hpp"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t cmFileFocused = 850;  // broadcast: infoPtr is the focused entry

constexpr int dialogWidth = 52;
constexpr int dialogHeight = 18;
constexpr int historyRows = 7;

// The cast matters for code page 437 letters above 127: toupper is undefined for a negative char.
int upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// '*' and '?' over the name, letters without regard to case.
bool wildMatch(const char* pattern, const char* name)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            while (pattern[1] == '*')
                ++pattern;
            // Tries the rest of the pattern at each position of the name. For "*.txt" on "A.TXT"
            // the try at 'A' fails and the one at '.' succeeds.
            for (const char* rest = name;; ++rest) {
                if (wildMatch(pattern + 1, rest))
                    return true;
                // Tested after the try, so a final '*' also matches an empty rest.
                if (!*rest)
                    return false;
            }
        }
        if (!*name || (*pattern != '?' && upper(*pattern) != upper(*name)))
            return false;
    }
    return !*name;
}

bool matches(const std::string& wildCard, const std::string& name)
{
    // "*.*" stands for every name, also those without a dot.
    if (wildCard == "*.*" || wildCard.empty())
        return true;
    return wildMatch(wildCard.c_str(), name.c_str());
}

bool lessNoCase(const std::string& a, const std::string& b)
{
    // Names that differ in case alone count as equal, so their order after std::sort is
    // unspecified.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}

bool isWild(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string withSlash(std::string dir)
{
    // "/usr" becomes "/usr/", "/" stays as it is, and an empty string becomes the root.
    if (dir.empty() || dir.back() != '/')
        dir.push_back('/');
    return dir;
}

// The history list that drops down from a THistory.
class HistoryViewer : public TListViewer {
public:
    HistoryViewer(const TRect& bounds, uint8_t id) : TListViewer(bounds, 1, nullptr, nullptr), id_(id)
    {
        setRange(static_cast<short>(historyCount(id)));
    }
    void getText(char* dest, short item, short maxLen) override
    {
        const char* s = historyStr(id_, item);
        std::strncpy(dest, s ? s : "", static_cast<size_t>(maxLen));
        // strncpy writes no NUL when the text fills maxLen, so dest must hold maxLen + 1 bytes.
        dest[maxLen] = '\0';
    }
    void selectItem(short) override { endModal(cmOK); }
    void handleEvent(TEvent& event) override
    {
        // Enter is taken before the base class sees it and ends the list with the same cmOK that
        // openList waits for.
        if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
            endModal(cmOK);
            clearEvent(event);
            return;
        }
        TListViewer::handleEvent(event);
    }

private:
    uint8_t id_;
};

}  // namespace

// THistory

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId)
{
    // Post-processing lets this view see Down after the focused input line has had its turn and
    // left the key unused.
    options |= ofPostProcess;
}

void THistory::draw()
{
    TDrawBuffer b;
    b.moveChar(0, ' ', tui::color::buttonNormal, size.x);
    b.moveChar(size.x / 2, '\x19', tui::color::buttonNormal, 1);
    writeLine(0, 0, size.x, 1, b);
}

void THistory::handleEvent(TEvent& event)
{
    TView::handleEvent(event);
    bool open = (event.what == evMouseDown && mouseInView(event.mouse.where)) ||
                (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link && link->getState(sfFocused));
    if (open) {
        clearEvent(event);
        openList();
    }
}

void THistory::openList()
{
    int n = historyCount(historyId);
    if (!owner || !link || n == 0)
        return;
    link->select();
    int rows = std::min(n, historyRows);
    // The height is the rows plus two for the frame. With the line at (3, 3), this button at x 46
    // and 7 rows, the box is (2, 4) to (50, 13).
    TRect r(link->origin.x - 1, link->origin.y + 1, origin.x + size.x + 1, link->origin.y + 3 + rows);
    r.intersect(owner->getExtent());
    auto* win = new TDialog(r, "");
    auto* viewer = new HistoryViewer(TRect(1, 1, r.b.x - r.a.x - 1, r.b.y - r.a.y - 1), historyId);
    win->insert(viewer);
    viewer->select();
    // The focused row is read after the modal loop, so win, which owns the viewer, must live until
    // the text has been copied.
    if (owner->execView(win) == cmOK) {
        const char* s = historyStr(historyId, viewer->focused);
        if (s) {
            std::vector<char> buf(s, s + std::strlen(s) + 1);
            link->setData(buf.data());
        }
    }
    delete win;
    link->select();
}

// TFileList

TFileList::TFileList(const TRect& bounds, TScrollBar* aScrollBar) : TListViewer(bounds, 1, nullptr, aScrollBar) {}

void TFileList::getText(char* dest, short item, short maxLen)
{
    std::string s;
    if (item >= 0 && item < static_cast<short>(entries.size())) {
        const Entry& e = entries[static_cast<size_t>(item)];
        s = e.directory ? e.name + "/" : e.name;
    }
    std::strncpy(dest, s.c_str(), static_cast<size_t>(maxLen));
    dest[maxLen] = '\0';
}

void TFileList::focusItem(short item)
{
    TListViewer::focusItem(item);
    // Without the focus nothing is sent, so a list change cannot overwrite what is being typed.
    // The pointer leads into entries and dies with the next readDirectory, so receivers must copy.
    if ((state & sfFocused) && item >= 0 && item < static_cast<short>(entries.size()))
        message(owner, evBroadcast, cmFileFocused, &entries[static_cast<size_t>(item)]);
}

void TFileList::setState(uint16_t aState, bool enable)
{
    TListViewer::setState(aState, enable);
    // Entering the list announces the current entry although the position has not moved. An empty
    // list fails the comparison, as focused is then 0.
    if ((aState & sfFocused) && enable && focused < static_cast<short>(entries.size()))
        message(owner, evBroadcast, cmFileFocused, &entries[static_cast<size_t>(focused)]);
}

void TFileList::selectItem(short)
{
    // Queued as a command, so a chosen entry takes the same way through valid() as the OK button.
    TEvent e;
    e.what = evCommand;
    e.message = {cmOK, this};
    putEvent(e);
}

void TFileList::readDirectory(const std::string& dir, const std::string& wildCard)
{
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    std::error_code ec;
    // If the directory cannot be opened the loop does not run and the list holds at most ".."; an
    // error midway keeps the names read so far.
    for (fs::directory_iterator it(rt::fs_name(dir.c_str()), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string name = rt::screen_name(it->path().filename().c_str());
        // Leaves out dot names; the parent entry is added by hand below.
        if (name.empty() || name[0] == '.')
            continue;
        // Has its own error code so that one unreadable entry does not end the loop; such an entry
        // is treated as a file. Directories skip the wildcard, or "*.txt" would hide the way down.
        std::error_code typeError;
        if (it->is_directory(typeError))
            dirs.push_back(name);
        else if (matches(wildCard, name))
            files.push_back(name);
    }
    std::sort(files.begin(), files.end(), lessNoCase);
    std::sort(dirs.begin(), dirs.end(), lessNoCase);
    entries.clear();
    for (const std::string& f : files)
        entries.push_back({f, false});
    if (dir != "/")
        entries.push_back({"..", true});
    for (const std::string& d : dirs)
        entries.push_back({d, true});
    // Reset before setRange, as the old positions may lie past the end of the new list.
    focused = 0;
    topItem = 0;
    setRange(static_cast<short>(std::min<size_t>(entries.size(), 32767)));
    drawView();
}

// TFileDialog

TFileDialog::TFileDialog(const char* aWildCard, const char* aTitle, const char* inputName, uint16_t aOptions,
                         uint8_t histId)
    : TDialog(TRect(0, 0, dialogWidth, dialogHeight), aTitle), wildCard(aWildCard ? aWildCard : "*.*")
{
    options |= ofCentered;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    directory = withSlash(ec ? std::string("/") : rt::screen_name(cwd.c_str()));

    // The line adds the NUL itself, so its buffer comes to MAXPATH bytes.
    fileName = new TInputLine(TRect(3, 3, 46, 4), MAXPATH - 1);
    insert(fileName);
    const char* caption = inputName ? inputName : "~N~ame";
    insert(new TLabel(TRect(2, 2, 4 + tui::cstrlen(caption), 3), caption, fileName));
    history = new THistory(TRect(46, 3, 49, 4), fileName, histId);
    insert(history);

    auto* bar = new TScrollBar(TRect(34, 6, 35, 16));
    insert(bar);
    fileList = new TFileList(TRect(3, 6, 34, 16), bar);
    insert(fileList);
    insert(new TLabel(TRect(2, 5, 10, 6), "~F~iles", fileList));

    // Esc cancels; there is no button for it.
    if (aOptions & fdOKButton)
        insert(new TButton(TRect(37, 6, 49, 8), "O~K~", cmOK, bfDefault));

    dirInfo_ = new TStaticText(TRect(3, 16, 49, 17), "");
    insert(dirInfo_);

    // Needs fileName, fileList and dirInfo_ to exist, so it comes after all three are created.
    changeDirectory(directory, wildCard);
    fileName->select();
}

void TFileDialog::changeDirectory(const std::string& dir, const std::string& pattern)
{
    directory = withSlash(dir);
    wildCard = pattern;
    fileList->readDirectory(directory, wildCard);
    int room = dirInfo_->size.x;
    std::string shown = directory;
    // Keeps the tail of a long path: with room 46, a path of 60 characters shows "..." and its
    // last 43.
    if (static_cast<int>(shown.size()) > room && room > 3)
        shown = "..." + shown.substr(shown.size() - static_cast<size_t>(room - 3));
    dirInfo_->text = shown;
    dirInfo_->drawView();
    // With the focus in the list, focusItem broadcasts the first entry and the name line follows
    // from that; otherwise the line shows the pattern.
    if (fileList->getState(sfFocused) && !fileList->entries.empty()) {
        fileList->focusItem(0);
    } else {
        std::vector<char> buf(wildCard.begin(), wildCard.end());
        buf.push_back('\0');
        fileName->setData(buf.data());
    }
}

std::string TFileDialog::fullName(const std::string& typed) const
{
    // Resolved by text alone, without following links: "../lib/" typed in "/usr/share/" gives
    // "/usr/lib". The loop below stops at one character so that the root keeps its slash.
    fs::path p = !typed.empty() && typed[0] == '/' ? fs::path(typed) : fs::path(directory) / typed;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

void TFileDialog::handleEvent(TEvent& event)
{
    TDialog::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused && event.message.infoPtr) {
        const auto* e = static_cast<const TFileList::Entry*>(event.message.infoPtr);
        std::string s = e->directory ? e->name + "/" + wildCard : e->name;
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back('\0');
        fileName->setData(buf.data());
        clearEvent(event);
    }
}

bool TFileDialog::valid(uint16_t command)
{
    if (command != cmOK)
        return TDialog::valid(command);
    std::string typed = fileName->data;
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    if (typed.empty())
        return false;
    // The name checked here is the one chosen: getFileName reads it back.
    fileName->setData(typed.data());
    std::string full = fullName(typed);
    fs::path p(full);
    if (isWild(p.filename().string())) {
        changeDirectory(p.parent_path().string(), p.filename().string());
        return false;
    }
    std::error_code ec;
    // A path that does not exist gives false here and is accepted, so a new file can be named.
    if (fs::is_directory(rt::fs_name(full.c_str()), ec)) {
        changeDirectory(full, wildCard);
        return false;
    }
    historyAdd(history->historyId, full.c_str());
    return true;
}

void TFileDialog::getFileName(char* s)
{
    std::string full = fullName(fileName->data);
    std::strncpy(s, full.c_str(), MAXPATH - 1);
    s[MAXPATH - 1] = '\0';
}

bool TFileDialog::getFileName(char* s, int size)
{
    std::string name = fullName(fileName->data);
    // A length equal to size is already too long, because the NUL needs a byte: size 13 takes 12
    // characters.
    if (static_cast<int>(name.size()) >= size) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        if (ec)
            return false;
        // From "/usr/share", "/usr/share/doc/a.txt" shortens to "doc/a.txt". s is not written
        // until a form fits.
        name = fs::path(name).lexically_relative(rt::screen_name(cwd.c_str())).string();
        if (name.empty() || static_cast<int>(name.size()) >= size)
            return false;
    }
    std::memcpy(s, name.c_str(), name.size() + 1);
    return true;
}
