// A headless console that keeps the screen of every wait for a key, and a session on it.
#pragma once
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"

namespace test_support {

// Records the screen at every wait for input, so a test can read screens
// that a later key clears. Scripted keys answer only waits: a look for a
// waiting key (a training or balancing loop's) finds none, unless a pump
// pushes one.
class RecordingBackend : public con::HeadlessBackend {
public:
    using Screen = std::array<std::string, con::screen_rows + 1>;  // [row], 1-based, without trailing blanks

    con::InputEvent poll(int timeout_ms) override
    {
        if (timeout_ms == 0)
            return {};
        snapshot();
        return HeadlessBackend::poll(timeout_ms);
    }

    // Records the screen now (for pumps that answer a wait themselves).
    void snapshot()
    {
        Screen shot;
        for (int r = 1; r <= con::screen_rows; ++r) {
            shot[r] = con::row_text(r);
            shot[r].erase(shot[r].find_last_not_of(' ') + 1);
        }
        waits.push_back(shot);
    }

    // True when some recorded screen had text starting at col, row; blanks
    // at the end of text match blank cells.
    bool shown(int col, int row1, const std::string& text) const
    {
        for (const Screen& s : waits) {
            const std::string line = full_width(s[row1]);
            if (line.size() >= static_cast<std::size_t>(col - 1) && line.compare(col - 1, text.size(), text) == 0)
                return true;
        }
        return false;
    }

    // True when some recorded screen had the text anywhere.
    bool shown_anywhere(const std::string& text) const
    {
        for (const Screen& s : waits)
            for (const std::string& line : s)
                if (full_width(line).find(text) != std::string::npos)
                    return true;
        return false;
    }

    // True when some recorded screen had the lines on consecutive rows,
    // each row holding its line from column 1 and nothing more: a line
    // that ran on into the next row does not match.
    bool shown_rows(const std::vector<std::string>& lines) const
    {
        for (const Screen& s : waits)
            for (std::size_t top = 1; top + lines.size() <= s.size(); ++top) {
                std::size_t i = 0;
                while (i < lines.size() && s[top + i] == lines[i])
                    ++i;
                if (i == lines.size())
                    return true;
            }
        return false;
    }

    // The last three recorded screens, to stderr.
    void dump() const
    {
        for (std::size_t i = waits.size() > 3 ? waits.size() - 3 : 0; i < waits.size(); ++i)
            for (int r = 1; r <= con::screen_rows; ++r)
                std::fprintf(stderr, "%zu %02d|%s\n", i, r, waits[i][r].c_str());
    }

    std::vector<Screen> waits;

private:
    static std::string full_width(const std::string& line)
    {
        std::string padded = line;
        if (padded.size() < static_cast<std::size_t>(con::screen_cols))
            padded.resize(con::screen_cols, ' ');
        return padded;
    }
};

// A console session on a RecordingBackend.
class Session {
public:
    Session() : backend_(new RecordingBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}
    RecordingBackend* operator->() { return backend_; }
    RecordingBackend& backend() { return *backend_; }

private:
    RecordingBackend* backend_;
    con::Session session_;
};

}  // namespace test_support
