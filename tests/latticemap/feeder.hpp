// Keys for latticemap's runs, handed over through the console's input pump after so many polls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/input.hpp"

namespace latticemap_test {

inline std::string whole_screen()
{
    std::string s;
    for (int row = 1; row <= con::screen_rows; ++row)
        s += con::row_text(row) + "\n";
    return s;
}

// Keys handed to the console through its input pump, one per pump call,
// each after a number of calls of its own. The lattice polls the keyboard
// once per iteration and so calls the pump once, which makes "after n
// calls" stop a run after exactly n iterations. The screen as it was before
// each key, and an optional action there, let a test look at every stage.
class KeyFeeder {
public:
    KeyFeeder()
    {
        current = this;
        con::set_input_pump(&KeyFeeder::pump);
    }
    ~KeyFeeder()
    {
        con::set_input_pump(nullptr);
        current = nullptr;
    }
    KeyFeeder(const KeyFeeder&) = delete;
    KeyFeeder& operator=(const KeyFeeder&) = delete;

    KeyFeeder& key(uint8_t ch, uint8_t scan = 0, int after = 0, std::function<void()> before = {})
    {
        steps_.push_back({con::InputEvent::of_key(ch, scan), after, std::move(before)});
        return *this;
    }
    KeyFeeder& keys(const std::string& text)
    {
        for (char c : text)
            key(static_cast<uint8_t>(c), c == '\r' ? con::scan::enter : c == 27 ? con::scan::esc : 0);
        return *this;
    }
    KeyFeeder& ext(uint8_t scan) { return key(0, scan); }
    KeyFeeder& alt(char letter) { return key(0, con::scan::alt_letter(letter)); }
    // A key after the given number of polls, with an action just before it.
    KeyFeeder& later(char ch, int polls, std::function<void()> before = {})
    {
        return key(static_cast<uint8_t>(ch), 0, polls, std::move(before));
    }

    std::size_t pending() const { return steps_.size(); }
    // Keys handed over so far: screen_before(mark() + n) is a later stage.
    std::size_t mark() const { return screens_.size(); }
    // The screen just before key number n (0-based) was handed over.
    const std::string& screen_before(std::size_t n) const { return screens_.at(n); }

private:
    struct Step {
        con::InputEvent event;
        int after;
        std::function<void()> before;
    };

    static void pump()
    {
        KeyFeeder& f = *current;
        if (f.steps_.empty())
            return;
        Step& s = f.steps_.front();
        if (s.after > 0) {
            --s.after;
            return;
        }
        f.screens_.push_back(whole_screen());
        if (s.before)
            s.before();
        con::push_event(s.event);
        f.steps_.pop_front();
    }

    static inline KeyFeeder* current = nullptr;
    std::deque<Step> steps_;
    std::vector<std::string> screens_;
};

}  // namespace latticemap_test
