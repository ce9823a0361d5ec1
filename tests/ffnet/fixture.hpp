// The engine tests' console, which keeps every screen a key was waited on, and their network setups.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.hpp"
#include "console/headless.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace ffnet_test {

using test_support::row;
using test_support::ScratchDir;
using test_support::set_name;

// Scripted keys answer only the waits for a key; a poll for a waiting key
// sees only keys pushed with con::push_key. Training loops look for a key
// between passes, so a test decides exactly when one arrives.
// Every wait for a key also records the screen as it stood, so a test can
// read screens that are cleared once the key has been read.
class PromptBackend : public con::HeadlessBackend {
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

    std::vector<Screen> waits;
};

class PromptSession {
public:
    PromptSession() : backend_(new PromptBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}
    PromptBackend* operator->() { return backend_; }

private:
    PromptBackend* backend_;
    con::Session session_;
};

inline ff_setup_rec make_setup(int n_in, int n_hid, int n_out)
{
    ff_setup_rec s;
    initialize_ff_setup(&s);
    s.no_of_inputs = static_cast<int16_t>(n_in);
    s.no_of_hidden = static_cast<int16_t>(n_hid);
    s.no_of_outputs = static_cast<int16_t>(n_out);
    return s;
}

// The character and colour of the cell at column, row (1-based).
inline con::Cell cell_at(int col, int row1) { return con::cell(col - 1, row1 - 1); }

}  // namespace ffnet_test
