// The console of a fuzz input: keys that always answer, a fatal exit that aborts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/backend.hpp"
#include "console/headless.hpp"

namespace fuzz {

// The console of one fuzz input. Every wait for a key is answered: first
// by the scripted keys, then by the answer keys in turn, round and round
// (Enter alone unless changed), so a reader's message never blocks. Looks
// for a waiting key (the loops that run until a key) find nothing for the
// first `patience` looks and the interrupt key (Esc unless changed) after
// that. A fatal exit ends in abort() after the screen is written to
// stderr, so libFuzzer counts it.
class FuzzBackend : public con::HeadlessBackend {
public:
    con::InputEvent poll(int timeout_ms) override;
    void restore() override;

    // Keys in the PC form: every byte an ordinary key, except that a 0
    // byte and the byte after it make an extended key with that scan code.
    void pc_keys(const uint8_t* data, std::size_t size);
    void set_answer(uint8_t ch, uint8_t scan) { answers_ = {{ch, scan}}; }
    // At least one key.
    void set_answers(std::vector<con::KeyEvent> keys) { answers_ = std::move(keys); }
    // A wait after this many answers fails the input: the answers of a
    // command that must end on them did not end it.
    void set_answer_limit(int answers) { answer_limit_ = answers; }
    void set_interrupt(uint8_t ch, uint8_t scan) { interrupt_ = {ch, scan}; }
    void set_patience(int looks) { patience_ = looks; }
    void disarm() { armed_ = false; }
    // Every key handed to the program, scripted, answered or found by a
    // look, in order.
    const std::vector<con::KeyEvent>& delivered() const { return delivered_; }

private:
    con::InputEvent hand_over(con::InputEvent e);

    std::vector<con::KeyEvent> answers_{{'\r', con::scan::enter}};
    std::size_t answered_ = 0;
    int answer_limit_ = -1;  // none
    con::KeyEvent interrupt_{27, con::scan::esc};
    int patience_ = 0;
    int looks_ = 0;
    bool armed_ = true;
    std::vector<con::KeyEvent> delivered_;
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
