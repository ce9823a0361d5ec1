#pragma once
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/headless.hpp"
#include "setupapp/ff_setup.hpp"
#include "util/scratch.hpp"

namespace ffin_test {

using util_test::row;
using util_test::ScratchDir;

// Records the screen at every wait for input, so a test can read screens
// that a later key clears. Scripted keys answer only waits: a look for a
// waiting key (the training loop's) finds none.
class RecordingBackend : public con::HeadlessBackend {
public:
    using Screen = std::array<std::string, con::screen_rows + 1>;  // [row], 1-based

    con::InputEvent poll(int timeout_ms) override
    {
        if (timeout_ms == 0)
            return {};
        Screen shot;
        for (int r = 1; r <= con::screen_rows; ++r)
            shot[r] = row(r);
        waits.push_back(shot);
        return HeadlessBackend::poll(timeout_ms);
    }

    // True when some recorded screen had text starting at col, row.
    bool shown(int col, int row1, std::string text) const
    {
        text.erase(text.find_last_not_of(' ') + 1);
        for (const Screen& s : waits)
            if (s[row1].size() >= static_cast<std::size_t>(col - 1) && s[row1].compare(col - 1, text.size(), text) == 0)
                return true;
        return false;
    }

    bool shown_anywhere(std::string text) const
    {
        text.erase(text.find_last_not_of(' ') + 1);
        for (const Screen& s : waits)
            for (const std::string& line : s)
                if (line.find(text) != std::string::npos)
                    return true;
        return false;
    }

    void dump() const
    {
        for (std::size_t i = waits.size() > 3 ? waits.size() - 3 : 0; i < waits.size(); ++i)
            for (int r = 1; r <= con::screen_rows; ++r)
                std::fprintf(stderr, "%zu %02d|%s\n", i, r, waits[i][r].c_str());
    }

    std::vector<Screen> waits;
};

class Session {
public:
    Session() : backend_(new RecordingBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}
    RecordingBackend* operator->() { return backend_; }
    RecordingBackend& backend() { return *backend_; }

private:
    RecordingBackend* backend_;
    con::Session session_;
};

inline void set_name(char (&field)[file_name_size], const std::string& name)
{
    std::strncpy(field, name.c_str(), sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

// A quarterly series file: a title, then one "year qtr value" line per
// value from the given quarter on.
inline std::string series_text(int year, int qtr, const std::vector<double>& values)
{
    std::string text = "Test series\r\n";
    char line[64];
    for (double v : values) {
        std::snprintf(line, sizeof line, "%d %d %.2f\r\n", year, qtr, v);
        text += line;
        if (++qtr > 4) {
            qtr = 1;
            ++year;
        }
    }
    return text;
}

inline std::vector<double> ramp(int n, double first, double step)
{
    std::vector<double> v;
    for (int k = 0; k < n; ++k)
        v.push_back(first + step * k);
    return v;
}

inline std::vector<std::string> text_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace ffin_test
