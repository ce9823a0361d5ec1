// orbitnet's test console, which keeps every screen a key was waited on, and a pump that ends its pictures.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace orbit_test {

using test_support::row;
using test_support::ScratchDir;
using test_support::set_name;
using test_support::text_lines;

// Scripted keys answer only waits: a look for a waiting key finds none, so
// the plot loop and the training loop run until the pump says otherwise.
// Every wait records the screen, so tests can read screens a later key
// clears.
class QuietBackend : public con::HeadlessBackend {
public:
    con::InputEvent poll(int timeout_ms) override
    {
        if (timeout_ms == 0)
            return {};
        if (pending() > 0) {
            std::vector<std::string> shot(con::screen_rows + 1);
            for (int r = 1; r <= con::screen_rows; ++r)
                shot[r] = row(r);
            waits.push_back(shot);
        }
        return HeadlessBackend::poll(timeout_ms);
    }

    bool shown(int row1, const std::string& prefix) const
    {
        for (const auto& s : waits)
            if (s[row1].compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    bool shown_anywhere(const std::string& text) const
    {
        for (const auto& s : waits)
            for (const std::string& line : s)
                if (line.find(text) != std::string::npos)
                    return true;
        return false;
    }
    // Rows of the last recorded screen that hold text.
    int count_last(const std::string& text) const
    {
        int n = 0;
        if (!waits.empty())
            for (const std::string& line : waits.back())
                n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::vector<std::string>> waits;
};

class Session {
public:
    Session() : backend_(new QuietBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}
    QuietBackend* operator->() { return backend_; }

private:
    QuietBackend* backend_;
    con::Session session_;
};

// Stands in for the user while a picture is up: a key once the keyboard
// has been polled stop_after times with graphics on, and a copy of page 0
// at the first wait after that (the finished picture with "Done").
struct PlotPump {
    static inline int stop_after = 1 << 30;
    static inline int polls = 0;
    static inline bool fired = false;
    static inline int pictures = 0;
    static inline std::vector<int> page;  // 640 x 480 colour indices

    static void reset(int stop)
    {
        stop_after = stop;
        polls = 0;
        fired = false;
        pictures = 0;
        page.clear();
        gfx::use_headless();
        con::set_input_pump(&PlotPump::pump);
    }
    static void pump()
    {
        if (gfx::page_pixel(0, 0, 0) < 0) {
            polls = 0;
            fired = false;
            return;
        }
        if (polls == 0 && !fired)
            ++pictures;
        if (!fired) {
            if (++polls >= stop_after) {
                con::push_key('s', 0);
                fired = true;
            }
            return;
        }
        if (page.empty()) {
            page.resize(640 * 480);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    page[y * 640 + x] = gfx::page_pixel(0, x, y);
        }
    }
    static int pixel(int x, int y) { return page.at(y * 640 + x); }
};

struct PumpGuard {
    ~PumpGuard() { con::set_input_pump(nullptr); }
};

}  // namespace orbit_test
