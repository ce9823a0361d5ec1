#include "fuzz_console.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/console.hpp"

namespace fuzz {

con::InputEvent FuzzBackend::poll(int timeout_ms)
{
    if (timeout_ms == 0) {
        if (looks_ < patience_) {
            ++looks_;
            return {};
        }
        return con::InputEvent::of_key(interrupt_.ch, interrupt_.scan);
    }
    if (pending() > 0)
        return HeadlessBackend::poll(timeout_ms);
    return con::InputEvent::of_key(answer_.ch, answer_.scan);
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

FuzzSession::FuzzSession() : backend_(new FuzzBackend), session_(std::unique_ptr<con::Backend>(backend_)) {}

FuzzSession::~FuzzSession() { backend_->disarm(); }

void dump_screen()
{
    for (int row = 1; row <= con::screen_rows; ++row)
        std::fprintf(stderr, "%02d|%s\n", row, con::row_text(row).c_str());
}

}  // namespace fuzz
