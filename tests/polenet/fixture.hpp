#pragma once
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "setupapp/ff_setup.hpp"
#include "util/scratch.hpp"

namespace polenet_test {

using util_test::ScratchDir;

// Records the screen at every wait for input, so a test can read screens
// that a later key clears. Scripted keys answer only waits: a look for a
// waiting key (the training and balancing loops') finds none, unless a
// pump pushes one.
class RecordingBackend : public con::HeadlessBackend {
public:
    using Screen = std::array<std::string, con::screen_rows + 1>;  // [row], 1-based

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
        for (int r = 1; r <= con::screen_rows; ++r)
            shot[r] = con::row_text(r);
        waits.push_back(shot);
    }

    bool shown(int col, int row1, const std::string& text) const
    {
        for (const Screen& s : waits)
            if (s[row1].size() >= static_cast<std::size_t>(col - 1) && s[row1].compare(col - 1, text.size(), text) == 0)
                return true;
        return false;
    }

    bool shown_anywhere(const std::string& text) const
    {
        for (const Screen& s : waits)
            for (const std::string& line : s)
                if (line.find(text) != std::string::npos)
                    return true;
        return false;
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

// polenet's first-start network setup.
inline ff_setup_rec broom_setup()
{
    ff_setup_rec s;
    initialize_ff_setup(&s);
    s.shuffle = 0;
    s.no_of_inputs = 5;
    s.no_of_hidden = 20;
    s.no_of_outputs = 1;
    s.sigmoid_output = 1;
    return s;
}

// Lines of a CR LF text file, without their ends.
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

// A max-min data file of the given counts line and six value pairs.
inline std::string max_min_file(const std::string& counts, const std::vector<std::string>& mins,
                                const std::vector<std::string>& maxs)
{
    std::string s = counts + "\r\nminimum\r\n";
    for (const std::string& v : mins)
        s += v + "\r\n";
    s += "maximum\r\n";
    for (const std::string& v : maxs)
        s += v + "\r\n";
    return s + "training data\r\n";
}

}  // namespace polenet_test
