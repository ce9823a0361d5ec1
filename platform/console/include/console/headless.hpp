// The console for tests: cells in memory, scripted keys and mouse, simulated time.
#pragma once
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "console/backend.hpp"

namespace con {

// Thrown when a program waits for input and the script has none left, so a
// test that scripted too little fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Backend for tests: cells stay in memory, input comes from a script, time
// is simulated (sleeps advance it and cost nothing).
class HeadlessBackend : public Backend {
public:
    // Ordinary characters; "\r" is Enter, "\x1b" Esc, "\b" Backspace, "\t" Tab.
    HeadlessBackend& keys(const std::string& text);
    HeadlessBackend& key(uint8_t ch, uint8_t scan = 0);
    HeadlessBackend& ext(uint8_t scan);  // extended key: 0 then scan
    HeadlessBackend& alt(char letter);
    HeadlessBackend& mouse(MouseEvent m);
    HeadlessBackend& click(int x, int y, bool double_click = false);
    std::size_t pending() const { return script_.size(); }
    // How many times the program looked for input and found none.
    int polls_without_input() const { return empty_polls_; }
    std::chrono::milliseconds elapsed() const { return elapsed_; }

    InputEvent poll(int timeout_ms) override;
    void sleep_ms(int ms) override { elapsed_ += std::chrono::milliseconds(ms); }
    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::time_point(elapsed_); }

private:
    std::deque<InputEvent> script_;
    int empty_polls_ = 0;
    std::chrono::milliseconds elapsed_{0};
};

// A console session on a fresh headless backend, for tests.
class HeadlessSession {
public:
    HeadlessSession();
    HeadlessBackend& input() { return *backend_; }
    HeadlessBackend* operator->() { return backend_; }

private:
    HeadlessBackend* backend_;
    Session session_;
};

}  // namespace con
