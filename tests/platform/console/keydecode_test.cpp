/*
 * Feeds terminal bytes to KeyDecoder and compares the keys and mouse events that come out, written
 * as short strings. Time is an argument of feed and next, so the tests step through the Esc wait
 * and the double-click limit with made-up times and never sleep. Most tests are tables whose rows
 * go through decode, or through a decoder of their own when the moment of arrival matters. An
 * event must come out as soon as its bytes settle it, and a sequence still open must set a
 * deadline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keydecode.hpp"

namespace {

using con::term::Clock;
using con::term::KeyDecoder;
using std::chrono::milliseconds;

// The decoder is built with this wait, and the tests check one millisecond before it and exactly
// at it.
constexpr milliseconds wait{40};
const Clock::time_point t0{std::chrono::seconds(1000)};

// Events as short strings, so a case reads as one line: "k ch scan" for a
// key, "m action buttons x y [d]" for the mouse.
std::string text_of(const con::InputEvent& e)
{
    if (e.kind == con::InputEvent::Kind::key)
        return "k " + std::to_string(e.key.ch) + " " + std::to_string(e.key.scan);
    const auto& m = e.mouse;
    // An action that is neither press nor release prints as "v", which the table uses for motion.
    const char* a = m.action == con::MouseAction::press ? "p" : m.action == con::MouseAction::release ? "r" : "v";
    return std::string("m ") + a + " " + std::to_string(m.buttons) + " " + std::to_string(m.x) + " " +
           std::to_string(m.y) + (m.double_click ? " d" : "");
}

// Takes events until the decoder has none to give at that time. Bytes that may still grow into a
// longer sequence stay inside, so a second call with a later time can return more.
std::vector<std::string> drain(KeyDecoder& d, Clock::time_point now)
{
    std::vector<std::string> out;
    while (auto e = d.next(now))
        out.push_back(text_of(*e));
    return out;
}

// All bytes at once, then whatever the Esc wait settles.
std::vector<std::string> decode(const std::string& bytes)
{
    KeyDecoder d(wait);
    d.feed(bytes, t0);
    auto out = drain(d, t0);
    // At exactly t0 + wait the decoder gives up on an open sequence: a lone Esc becomes a key,
    // while a cut CSI or a cut UTF-8 character yields nothing.
    auto late = drain(d, t0 + wait);
    out.insert(out.end(), late.begin(), late.end());
    return out;
}

using V = std::vector<std::string>;

TEST(KeyDecoder, SequencesOfXtermAndTmux)
{
    struct Case {
        const char* name;
        std::string bytes;
        V expected;
    };
    // An extended key has character 0 and its PC scan code, so Up is "k 0 72". The number after
    // the semicolon in a CSI sequence is one plus the modifier bits, Shift 1, Alt 2, Ctrl 4: 5
    // means Ctrl, so "1;5D" is Ctrl-Left with scan 115. UTF-8 characters come out as their code in
    // the PC character set: the bytes c3 a9 are U+00E9, which is 130. Literals such as "\x1b" "a"
    // are split because a hex escape would otherwise take the letter as another digit.
    const Case cases[] = {
        {"letters", "aZ~", {"k 97 0", "k 90 0", "k 126 0"}},
        {"Enter", "\r", {"k 13 28"}},
        {"Tab", "\t", {"k 9 15"}},
        {"Space", " ", {"k 32 57"}},
        {"Backspace as DEL and ^H", "\x7f\x08", {"k 8 14", "k 8 14"}},
        {"Ctrl letter", "\x01", {"k 1 0"}},
        {"Ctrl-Space is not an extended key", std::string(1, '\0'), {}},
        {"lone Esc", "\x1b", {"k 27 1"}},
        {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {"k 0 72", "k 0 80", "k 0 77", "k 0 75"}},
        {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {"k 0 72", "k 0 80", "k 0 77", "k 0 75"}},
        {"Home End CSI H F", "\x1b[H\x1b[F", {"k 0 71", "k 0 79"}},
        {"Home End SS3 H F", "\x1bOH\x1bOF", {"k 0 71", "k 0 79"}},
        {"Home End tilde forms", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {"k 0 71", "k 0 79", "k 0 71", "k 0 79"}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {"k 0 82", "k 0 83", "k 0 73", "k 0 81"}},
        {"Ctrl-PgUp Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", {"k 0 132", "k 0 118"}},
        {"Ctrl arrows Home End", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F", {"k 0 115", "k 0 116", "k 0 119", "k 0 117"}},
        {"Shift leaves arrows alone", "\x1b[1;2A", {"k 0 72"}},
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {"k 0 59", "k 0 60", "k 0 61", "k 0 62"}},
        {"F1-F5 old tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
         {"k 0 59", "k 0 60", "k 0 61", "k 0 62", "k 0 63"}},
        {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {"k 0 63", "k 0 64", "k 0 65", "k 0 66", "k 0 67", "k 0 68"}},
        {"F1-F5 Linux console", "\x1b[[A\x1b[[E", {"k 0 59", "k 0 63"}},
        {"Ctrl-F4", "\x1b[1;5S", {"k 0 97"}},
        {"Ctrl-F9", "\x1b[20;5~", {"k 0 102"}},
        {"Alt-F4", "\x1b[1;3S", {"k 0 107"}},
        {"Shift-F1", "\x1b[1;2P", {"k 0 84"}},
        {"Shift-Tab", "\x1b[Z", {"k 0 15"}},
        {"Alt letters either case", "\x1bq\x1bQ\x1b" "a", {"k 0 16", "k 0 16", "k 0 30"}},
        {"Alt-O after the wait", "\x1bO", {"k 0 24"}},
        {"Esc Esc", "\x1b\x1b", {"k 27 1", "k 27 1"}},
        {"Esc then arrow", "\x1b\x1b[D", {"k 27 1", "k 0 75"}},
        {"Esc then Enter", "\x1b\r", {"k 27 1", "k 13 28"}},
        {"unknown CSI dropped whole", "\x1b[99~x\x1b[?1;2cy\x1b[1;7Az", {"k 120 0", "k 121 0", "k 122 0"}},
        {"F11 has no PC scan code here", "\x1b[23~", {}},
        {"Alt with a digit dropped", "\x1b" "1a", {"k 97 0"}},
        {"broken CSI keeps the stray key", "\x1b[1\r", {"k 13 28"}},
        {"cut CSI dropped after the wait", "\x1b[1;5", {}},
        {"X10 mouse report dropped with its bytes", "\x1b[M !!a", {"k 97 0"}},
        {"UTF-8 in the PC set", "\xc3\xa9\xe2\x95\x94", {"k 130 0", "k 201 0"}},
        {"UTF-8 outside the PC set", "\xe2\x82\xacz", {"k 122 0"}},
        {"UTF-8 of a PC control graphic", "\xe2\x98\xba", {}},
        {"stray continuation byte", "\x80q", {"k 113 0"}},
        {"cut UTF-8", "\xe2\x95", {}},
        {"UTF-8 of the last PC code", "\xc2\xa0", {"k 255 0"}},
        {"overlong e acute is no key", "\xe0\x83\xa9q", {"k 113 0"}},
        {"overlong e acute in four bytes", "\xf0\x80\x83\xa9q", {"k 113 0"}},
        {"overlong two-byte forms", "\xc0\xaf\xc1\x81q", {"k 113 0"}},
        {"surrogate", "\xed\xa0\x80q", {"k 113 0"}},
        {"above U+10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80q", {"k 113 0"}},
        {"bytes that never start UTF-8", "\xf8\xfe\xffq", {"k 113 0"}},
        {"UTF-8 broken off by a character", "\xe2\x95\xc3\xa9", {"k 130 0"}},
        {"UTF-8 broken off by an arrow", "\xf0\x9f\x1b[A", {"k 0 72"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, EscWaitsForTheRestOfASequence)
{
    KeyDecoder d(wait);
    d.feed("\x1b", t0);
    EXPECT_EQ(drain(d, t0), V{});
    // While an Esc is undecided the decoder must name the time by which it will be settled, so
    // that a caller knows how long to wait for input.
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), t0 + wait);
    EXPECT_EQ(drain(d, t0 + wait - milliseconds(1)), V{});
    // The rest arrives late but within the wait: one key, no Esc.
    d.feed("[", t0 + milliseconds(30));
    // This is 60 ms after the Esc, longer than the wait of 40, but just 30 ms after the "[". The
    // sequence survives because each new byte starts the wait again.
    d.feed("D", t0 + milliseconds(60));
    EXPECT_EQ(drain(d, t0 + milliseconds(60)), V{"k 0 75"});
    EXPECT_FALSE(d.deadline());

    d.feed("\x1b", t0 + milliseconds(100));
    // The limit is inclusive: 39 ms after the Esc nothing comes, at 40 ms the Esc is a key.
    EXPECT_EQ(drain(d, t0 + milliseconds(139)), V{});
    EXPECT_EQ(drain(d, t0 + milliseconds(140)), V{"k 27 1"});
    EXPECT_FALSE(d.deadline());

    // A letter after the wait is a plain letter, not Alt.
    d.feed("\x1b", t0 + milliseconds(200));
    // Taking the Esc here ends the sequence. Had the "q" come within the wait, the two would have
    // been Alt-Q, "k 0 16".
    EXPECT_EQ(drain(d, t0 + milliseconds(250)), V{"k 27 1"});
    d.feed("q", t0 + milliseconds(260));
    EXPECT_EQ(drain(d, t0 + milliseconds(260)), V{"k 113 0"});
}

TEST(KeyDecoder, OnlyACutCharacterWaitsForTheRestOfIt)
{
    // The bytes at t0, then the rest within the wait: what comes at once,
    // whether bytes are held back, and what the rest then gives.
    struct Case {
        const char* name;
        std::string bytes;
        V at_once;
        bool waits;
        std::string rest;
        V then;
    };
    // The second byte can already rule a character out. After e0 it must be at least a0, after ed
    // at most 9f and after f4 at most 8f, so "\xe0\x83" goes at once while "\xf4\x8f" waits, since
    // it can still become U+10FFFF. Holding back bytes that cannot become a character would set a
    // deadline for nothing. The trailing "b" in some rows shows that decoding picks up again right
    // after the dropped bytes.
    const Case cases[] = {
        {"box corner cut after two", "\xe2\x95", {}, true, "\x94", {"k 201 0"}},
        {"e acute cut after a letter", "a\xc3", {"k 97 0"}, true, "\xa9", {"k 130 0"}},
        {"four-byte cut after three", "\xf0\x9f\x98", {}, true, "\x80" "b", {"k 98 0"}},
        {"F4 cut at the last character", "\xf4\x8f", {}, true, "\xbf\xbf" "b", {"k 98 0"}},
        {"overlong start dropped at once", "\xe0\x83", {}, false, "\xa9", {}},
        {"surrogate start dropped at once", "\xed\xa0", {}, false, "\x80" "b", {"k 98 0"}},
        {"start above U+10FFFF dropped at once", "\xf4\x90", {}, false, "\x80\x80", {}},
        {"overlong lead dropped at once", "\xc1", {}, false, "\x81", {}},
        {"stray continuation dropped at once", "\x80", {}, false, "\xa9", {}},
        {"broken off by a letter", "\xe2\x95q", {"k 113 0"}, false, "\x94", {}},
        {"broken off by Esc: the Esc waits", "\xe2\x95\x1b", {}, true, "[A", {"k 0 72"}},
    };
    for (const Case& c : cases) {
        KeyDecoder d(wait);
        d.feed(c.bytes, t0);
        EXPECT_EQ(drain(d, t0), c.at_once) << c.name;
        EXPECT_EQ(d.deadline().has_value(), c.waits) << c.name;
        // One millisecond before the deadline is the latest time at which the rest must still join
        // the held bytes.
        const Clock::time_point later = t0 + wait - milliseconds(1);
        d.feed(c.rest, later);
        auto then = drain(d, later);
        // The rest may itself open a wait, so the second look is a full wait after its arrival,
        // not after t0.
        auto late = drain(d, later + wait);
        then.insert(then.end(), late.begin(), late.end());
        EXPECT_EQ(then, c.then) << c.name;
    }
}

TEST(KeyDecoder, KeysBeforeAPendingEscComeAtOnce)
{
    KeyDecoder d(wait);
    d.feed("ab\x1b", t0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(drain(d, t0), (V{"k 97 0", "k 98 0"}));
    EXPECT_EQ(drain(d, t0 + wait), V{"k 27 1"});
}

TEST(KeyDecoder, DiscardForgetsWhatWasNotTaken)
{
    // Keys, a mouse report, Ctrl-F9 and a cut sequence, none taken yet: none
    // of them comes out, no Esc wait is left, and later bytes decode afresh
    // ("D" alone, not the end of the cut Left).
    KeyDecoder d(wait);
    d.feed("ab\x1b[<0;5;6M\x1b[20;5~\r\x1b[", t0);
    d.discard();
    EXPECT_FALSE(d.deadline());
    // Looking a full wait later shows that the cut sequence has not merely been held back.
    EXPECT_EQ(drain(d, t0 + wait), V{});
    d.feed("D", t0 + milliseconds(1));
    EXPECT_EQ(drain(d, t0 + milliseconds(1)), V{"k 68 0"});
}

TEST(KeyDecoder, MouseReports)
{
    struct Case {
        const char* name;
        std::string bytes;
        V expected;
    };
    // Reports count columns and rows from 1 and events from 0, so "80;25" becomes 79 24. A final M
    // is a press and a final m a release. The button numbers 0, 1 and 2 for left, middle and right
    // turn into the bits 1, 4 and 2. Adding 16 marks a held Ctrl, which leaves the event
    // unchanged, and adding 32 marks motion. A report with column 0 or with a missing number gives
    // no event at all.
    const Case cases[] = {
        {"left press and release", "\x1b[<0;1;1M\x1b[<0;1;1m", {"m p 1 0 0", "m r 1 0 0"}},
        {"middle and right", "\x1b[<1;80;25M\x1b[<2;10;3M", {"m p 4 79 24", "m p 2 9 2"}},
        {"with modifiers", "\x1b[<16;5;6M", {"m p 1 4 5"}},
        {"motion", "\x1b[<32;7;8M", {"m v 1 6 7"}},
        {"columns past 223", "\x1b[<0;300;2M", {"m p 1 299 1"}},
        {"wheel dropped", "\x1b[<64;5;5M\x1b[<65;5;5Mx", {"k 120 0"}},
        {"bad report dropped", "\x1b[<0;0;5M\x1b[<0;5M", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

TEST(KeyDecoder, DoubleClickIsASecondQuickLeftPressOnTheSameCell)
{
    const std::string press = "\x1b[<0;5;6M", release = "\x1b[<0;5;6m";
    struct Case {
        const char* name;
        milliseconds gap;
        std::string second;
        bool double_click;
    };
    // The gap runs from press to press, and the release between them does not break the pair.
    // Exactly 400 ms still counts, 401 does not.
    const Case cases[] = {
        {"quick on the same cell", milliseconds(300), press, true},
        {"at the limit", milliseconds(400), press, true},
        {"too slow", milliseconds(401), press, false},
        {"other cell", milliseconds(100), "\x1b[<0;6;6M", false},
        {"right button", milliseconds(100), "\x1b[<2;5;6M", false},
    };
    for (const Case& c : cases) {
        KeyDecoder d(wait);
        // A decoder made anew for each row keeps the clicks of one row from pairing with those of
        // the next.
        d.feed(press + release, t0);
        auto first = drain(d, t0);
        ASSERT_EQ(first.size(), 2u) << c.name;
        EXPECT_EQ(first[0], "m p 1 4 5") << c.name;
        d.feed(c.second, t0 + c.gap);
        auto second = drain(d, t0 + c.gap);
        ASSERT_EQ(second.size(), 1u) << c.name;
        // The size test comes first because the subtraction is unsigned and would wrap on a string
        // shorter than two characters.
        EXPECT_EQ(second[0].size() > 2 && second[0].substr(second[0].size() - 2) == " d", c.double_click) << c.name;
    }

    // A third quick press starts a new pair.
    KeyDecoder d(wait);
    V all;
    // Presses fall at 0, 100 and 200 ms. The third is well within 400 ms of the second, yet must
    // come out plain, so a finished double click may not serve as the first half of another.
    for (int i = 0; i < 3; ++i) {
        d.feed(press + release, t0 + milliseconds(100 * i));
        for (auto& e : drain(d, t0 + milliseconds(100 * i)))
            all.push_back(e);
    }
    EXPECT_EQ(all, (V{"m p 1 4 5", "m r 1 4 5", "m p 1 4 5 d", "m r 1 4 5", "m p 1 4 5", "m r 1 4 5"}));
}

}  // namespace
