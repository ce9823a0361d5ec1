// The console of a fuzz input: keys that always answer, a fatal exit that aborts.
#pragma once
#include <cstdint>
#include <string>

#include "console/backend.hpp"
#include "console/headless.hpp"

namespace fuzz {

// The console of one fuzz input. Every wait for a key is answered: first
// by the scripted keys, then by the answer key (Enter unless changed), so a
// reader's message never blocks. Looks for a waiting key (the loops that
// run until a key) find nothing for the first `patience` looks and the
// interrupt key (Esc unless changed) after that. A fatal exit ends in
// abort() after the screen is written to stderr, so libFuzzer counts it.
class FuzzBackend : public con::HeadlessBackend {
public:
    con::InputEvent poll(int timeout_ms) override;
    void restore() override;

    void set_answer(uint8_t ch, uint8_t scan) { answer_ = {ch, scan}; }
    void set_interrupt(uint8_t ch, uint8_t scan) { interrupt_ = {ch, scan}; }
    void set_patience(int looks) { patience_ = looks; }
    void disarm() { armed_ = false; }

private:
    con::KeyEvent answer_{'\r', con::scan::enter};
    con::KeyEvent interrupt_{27, con::scan::esc};
    int patience_ = 0;
    int looks_ = 0;
    bool armed_ = true;
};

// A console session on a fresh FuzzBackend for the life of the object.
class FuzzSession {
public:
    FuzzSession();
    ~FuzzSession();
    FuzzSession(const FuzzSession&) = delete;
    FuzzSession& operator=(const FuzzSession&) = delete;
    FuzzBackend* operator->() { return backend_; }

private:
    FuzzBackend* backend_;
    con::Session session_;
};

// The screen's rows, to stderr.
void dump_screen();

}  // namespace fuzz
