// The terminal's key decoder: fuzzed bytes in chunks at fuzzed times,
// polled as the terminal backend polls it (when the Esc wait of what it
// holds runs out, and when a chunk arrives, before and after it is fed).
// Checks: bytes are held back only while their Esc wait runs, so after the
// wait every byte has become events; an extended key has its scan code; a
// double click is a left press; and the events are those of each burst of
// chunks (chunks fed less than the wait apart) decoded whole, so a
// sequence split across reads decodes as if it had come in one.
//
// Input: chunks of a gap byte (quarter milliseconds since the chunk
// before; 160 is the wait), a length byte and that many bytes (fewer at
// the end of the input).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.hpp"
#include "fuzz_files.hpp"
#include "keydecode.hpp"

namespace {

using con::InputEvent;
using con::term::Clock;
using con::term::KeyDecoder;

constexpr std::chrono::microseconds gap_step{250};  // per unit of a gap byte
constexpr std::chrono::milliseconds esc_wait = KeyDecoder::default_esc_wait;
const Clock::time_point start{std::chrono::seconds(1000)};

struct Chunk {
    std::chrono::microseconds gap;
    std::string_view bytes;
};

std::vector<Chunk> chunks_of(const uint8_t* data, std::size_t size)
{
    std::vector<Chunk> out;
    for (std::size_t i = 0; i + 2 <= size;) {
        const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
        out.push_back({gap_step * data[i], {reinterpret_cast<const char*>(data + i + 2), length}});
        i += 2 + length;
    }
    return out;
}

// One chunk of an input, for the seeds: its gap, then its bytes.
std::string chunk(uint8_t gap, std::string_view bytes)
{
    return std::string{static_cast<char>(gap), static_cast<char>(bytes.size())} + std::string(bytes);
}

std::string text_of(const InputEvent& e)
{
    if (e.kind == InputEvent::Kind::key)
        return "key " + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan);
    const con::MouseEvent& m = e.mouse;
    return "mouse " + std::to_string(static_cast<int>(m.action)) + " buttons " + std::to_string(m.buttons) +
           " at " + std::to_string(m.x) + "," + std::to_string(m.y) + (m.double_click ? " double" : "");
}

void check_event(const InputEvent& e)
{
    if (e.kind == InputEvent::Kind::key && e.key.ch == 0 && e.key.scan == 0)
        fuzz::fail("a key with neither character nor scan code");
    if (e.kind == InputEvent::Kind::mouse && e.mouse.double_click &&
        (e.mouse.action != con::MouseAction::press || e.mouse.buttons != 1))
        fuzz::fail("double click on %s", text_of(e).c_str());
}

// Equal but for the double click, which depends on when the bytes came.
bool same_event(const InputEvent& a, const InputEvent& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == InputEvent::Kind::key)
        return a.key.ch == b.key.ch && a.key.scan == b.key.scan;
    return a.mouse.action == b.mouse.action && a.mouse.buttons == b.mouse.buttons && a.mouse.x == b.mouse.x &&
           a.mouse.y == b.mouse.y;
}

// A decoder fed chunk by chunk, with the events it gave.
class Polled {
public:
    void feed(std::string_view bytes, Clock::time_point now)
    {
        // The backend wakes when the wait of what is held runs out.
        if (auto deadline = decoder_.deadline(); deadline && *deadline <= now)
            poll(*deadline);
        poll(now);
        if (bytes.empty())
            return;
        decoder_.feed(bytes, now);
        last_feed_ = now;
        fed_ += bytes.size();
        poll(now);
    }

    // After the wait of the last bytes nothing may be held back.
    void settle()
    {
        poll(last_feed_ + esc_wait);
        if (decoder_.deadline())
            fuzz::fail("bytes still held back after the Esc wait");
    }

    Clock::time_point last_feed() const { return last_feed_; }
    const std::vector<InputEvent>& events() const { return events_; }

private:
    void poll(Clock::time_point now)
    {
        while (auto e = decoder_.next(now)) {
            check_event(*e);
            events_.push_back(*e);
            if (events_.size() > fed_)
                fuzz::fail("more events than bytes fed");
        }
        const auto deadline = decoder_.deadline();
        if (!deadline)
            return;
        if (*deadline != last_feed_ + esc_wait)
            fuzz::fail("bytes held back to a deadline other than the Esc wait after the last bytes");
        if (*deadline <= now)
            fuzz::fail("bytes held back %lld us past their Esc wait",
                       static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now - *deadline).count()));
    }

    KeyDecoder decoder_{esc_wait};
    Clock::time_point last_feed_ = start;
    std::size_t fed_ = 0;
    std::vector<InputEvent> events_;
};

// The events of bytes that arrive all at once, then settle.
void decode_whole(const std::string& bytes, std::vector<InputEvent>& out)
{
    KeyDecoder d(esc_wait);
    d.feed(bytes, start);
    for (Clock::time_point now : {start, start + esc_wait})
        while (auto e = d.next(now))
            out.push_back(*e);
}

void compare(const std::vector<InputEvent>& polled, const std::vector<InputEvent>& whole)
{
    const std::size_t n = std::min(polled.size(), whole.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!same_event(polled[i], whole[i]))
            fuzz::fail("event %zu: %s in chunks, %s whole", i, text_of(polled[i]).c_str(), text_of(whole[i]).c_str());
    if (polled.size() != whole.size())
        fuzz::fail("%zu events in chunks, %zu whole", polled.size(), whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Polled polled;
    std::vector<InputEvent> whole;
    std::string burst;
    Clock::time_point now = start;
    for (const Chunk& c : chunks_of(data, size)) {
        now += c.gap;
        if (!burst.empty() && now - polled.last_feed() >= esc_wait) {
            decode_whole(burst, whole);
            burst.clear();
        }
        polled.feed(c.bytes, now);
        burst.append(c.bytes);
    }
    polled.settle();
    decode_whole(burst, whole);
    compare(polled.events(), whole);
    return 0;
}

// Typical terminal input in xterm form, some of it split across reads.
void fuzz_write_seeds()
{
    const std::string press = "\x1b[<0;12;5M", release = "\x1b[<0;12;5m";
    fuzz::save_seed_bytes(chunk(0, "Hello, world 42!\r") + chunk(200, "\t \x7f\x08\x01"), "letters");
    fuzz::save_seed_bytes(chunk(0, "Gr\xc3\xb6\xc3\x9f" "e \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xc3\xa9t\xc3\xa9") +
                              chunk(8, "\xe2\x95") + chunk(40, "\x94") + chunk(0, "\xf0\x9f\x98\x80\xe2\x82\xac"),
                          "utf8_text");
    fuzz::save_seed_bytes(chunk(0, "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1b[1;5D\x1b[1;5C\x1b[1;2A") +
                              chunk(4, "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[5;5~\x1b[6;5~") +
                              chunk(4, "\x1b[") + chunk(80, "D"),
                          "arrows");
    fuzz::save_seed_bytes(chunk(0, "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~") +
                              chunk(4, "\x1b[1;5S\x1b[20;5~\x1b[1;3S\x1b[1;2P\x1b[11~\x1b[[A\x1b[Z\x1b[23~"),
                          "function_keys");
    fuzz::save_seed_bytes(chunk(0, press + release) + chunk(120, press) + chunk(4, release) +
                              chunk(0, "\x1b[<2;80;25M\x1b[<1;1;1M\x1b[<32;7;8M\x1b[<64;5;5M\x1b[<0;300;2M") +
                              chunk(0, "\x1b[<0;4") + chunk(20, "0;9M"),
                          "sgr_mouse");
    fuzz::save_seed_bytes(chunk(0, "\x1b") + chunk(200, "q") + chunk(0, "\x1b") + chunk(100, "[D") +
                              chunk(0, "\x1b\x1b") + chunk(255, "\x1bO"),
                          "lone_esc");
    fuzz::save_seed_bytes(chunk(0, "\x1bq\x1bQ\x1b" "a\x1bx") + chunk(40, "\x1b") + chunk(20, "f") +
                              chunk(0, "\x1b\r\x1b" "1"),
                          "alt_letters");
    fuzz::save_seed_bytes(chunk(0, "\x80q\xc0\xaf\xe0\x83\xa9\xed\xa0\x80\xf4\x90\x80\x80\xff") +
                              chunk(0, "\xe2\x95q\xe0") + chunk(20, "\x83") + chunk(200, "\xc3"),
                          "broken_utf8");
}
