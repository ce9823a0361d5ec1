// What shows the console's cells and delivers its input, and the session that installs it.
#pragma once
#include <chrono>
#include <memory>

#include "console/console.hpp"
#include "console/input.hpp"

// What a console backend does: show the cells and deliver input. Methods do
// nothing by default.
namespace con {

class Screen;

class Backend {
public:
    virtual ~Backend() = default;
    // Show what changed on the screen (the console throttles the calls).
    virtual void present(const Screen&) {}
    // The next input event, waiting at most timeout_ms (negative: no limit).
    virtual InputEvent poll(int timeout_ms) = 0;
    virtual void sleep_ms(int ms);
    virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
    // Give the terminal back (normal end, fatal exit, signal).
    virtual void restore() {}
};

// Installs a backend for the life of the object: the console starts afresh
// (cleared screen, light grey on black, cursor at 1,1, normal shape) and is
// left without a backend at the end.
class Session {
public:
    explicit Session(std::unique_ptr<Backend> backend);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Backend& backend();
};

}  // namespace con
