/*
 * Feeds keys to the program under test: poll takes a zero timeout as a look and any other as a
 * wait, and hand_over records each key given out. The backend stays armed until FuzzSession's
 * destructor, so an earlier restore aborts.
 */
#include "fuzz_console.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/console.hpp"

namespace fuzz {

con::InputEvent FuzzBackend::poll(int timeout_ms)
{
    if (timeout_ms == 0) {
        // With patience 2, two looks find nothing and later ones get the interrupt key, even while
        // scripted keys are pending; the count never resets.
        if (looks_ < patience_) {
            ++looks_;
            return {};
        }
        return hand_over(con::InputEvent::of_key(interrupt_.ch, interrupt_.scan));
    }
    if (pending() > 0)
        return hand_over(HeadlessBackend::poll(timeout_ms));
    // With limit 3, the fourth wait past the scripted keys aborts.
    if (answer_limit_ >= 0 && answered_ >= static_cast<std::size_t>(answer_limit_)) {
        std::fprintf(stderr, "still waiting for a key after %d answers; the screen was:\n", answer_limit_);
        dump_screen();
        std::abort();
    }
    const con::KeyEvent& k = answers_[answered_++ % answers_.size()];
    return hand_over(con::InputEvent::of_key(k.ch, k.scan));
}

con::InputEvent FuzzBackend::hand_over(con::InputEvent e)
{
    if (e.kind == con::InputEvent::Kind::key)
        delivered_.push_back(e.key);
    return e;
}

void FuzzBackend::pc_keys(const uint8_t* data, std::size_t size)
{
    // Bytes 65, 0, 81 give key 65, then extended key 81; a lone 0 at the end is dropped.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0)
            keys(std::string(1, static_cast<char>(data[i])));
        else if (i + 1 < size)
            ext(data[++i]);
    }
}

void FuzzBackend::restore()
{
    // The session's own end disarms first: only the fatal exit gets here armed.
    if (!armed_)
        return;
    std::fprintf(stderr, "fatal exit; the screen was:\n");
    dump_screen();
    std::abort();
}

// session_ owns the backend; backend_ must be declared before it, as its value initialises
// session_.
FuzzSession::FuzzSession() : backend_(new FuzzBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}

FuzzSession::~FuzzSession() { backend_->disarm(); }

void dump_screen()
{
    for (int row = 1; row <= con::screen_rows; ++row)
        std::fprintf(stderr, "%02d|%s\n", row, con::row_text(row).c_str());
}

}  // namespace fuzz
