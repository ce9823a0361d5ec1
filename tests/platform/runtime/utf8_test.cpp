/*
 * Tests decode_utf8, which reads one character from the front of a byte string and reports a
 * status, the bytes used and the code. A table covers the edges of each length and the ways a
 * sequence can break. Two sweeps then go through every character and every pair of leading bytes,
 * using encode and is_character as a reference that shares nothing with the decoder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/utf8.hpp"

namespace {

using Status = rt::Utf8Char::Status;

// Statuses are compared by name so that a failed check prints a word. With no default label,
// compilers can warn when an enumerator is added but not handled here.
const char* name_of(Status s)
{
    switch (s) {
    case Status::ok: return "ok";
    case Status::incomplete: return "incomplete";
    case Status::invalid: return "invalid";
    }
    return "?";
}

// The shortest form, as the test's own reference.
std::string encode(char32_t u)
{
    // The caller must pass a real character: a surrogate would be encoded as three bytes like its
    // neighbours, without complaint.
    std::string out;
    auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
    // The bounds follow from the payload bits: one byte holds 7, two hold 11, three hold 16, and
    // four hold 21. Testing the smallest first is what makes the result the shortest form.
    if (u < 0x80) {
        put(u);
    } else if (u < 0x800) {
        // For 0xe9, the top bits are 3, giving c3, and the low six are 0x29, giving a9.
        put(0xc0 | (u >> 6));
        put(0x80 | (u & 0x3f));
    } else if (u < 0x10000) {
        // For 0x2554, the pieces are 2, 0x15 and 0x14, giving e2 95 94.
        put(0xe0 | (u >> 12));
        put(0x80 | ((u >> 6) & 0x3f));
        put(0x80 | (u & 0x3f));
    } else {
        // For 0x1f600, the pieces are 0, 0x1f, 0x18 and 0, giving f0 9f 98 80.
        put(0xf0 | (u >> 18));
        put(0x80 | ((u >> 12) & 0x3f));
        put(0x80 | ((u >> 6) & 0x3f));
        put(0x80 | (u & 0x3f));
    }
    return out;
}

// The range 0xd800 to 0xdfff is set aside for UTF-16 surrogate pairs, so those values are not
// characters even though they lie below the upper limit.
bool is_character(char32_t u) { return u <= 0x10ffff && (u < 0xd800 || u > 0xdfff); }

TEST(Utf8, DecodesOneCharacterFromTheFront)
{
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
        // When invalid, this is the length of the part that could still have begun a character,
        // and at least 1. In e2 95 q it is 2, so reading resumes at the q; in e0 80 af it is 1,
        // because 80 cannot follow e0. When incomplete, it is the number of bytes given, which is
        // 0 for empty input.
        std::size_t used;
        char32_t code;  // when ok
    };
    // The NUL row gives its length explicitly, since a string built from a plain literal would end
    // at the zero byte and be empty.
    const Case cases[] = {
        {"ASCII letter", "A", Status::ok, 1, U'A'},
        {"NUL", std::string(1, '\0'), Status::ok, 1, 0},
        {"last ASCII", "\x7f", Status::ok, 1, 0x7f},
        {"first two-byte", "\xc2\x80", Status::ok, 2, 0x80},
        {"e acute", "\xc3\xa9", Status::ok, 2, 0xe9},
        {"last two-byte", "\xdf\xbf", Status::ok, 2, 0x7ff},
        {"first three-byte", "\xe0\xa0\x80", Status::ok, 3, 0x800},
        {"box corner", "\xe2\x95\x94", Status::ok, 3, 0x2554},
        {"just below the surrogates", "\xed\x9f\xbf", Status::ok, 3, 0xd7ff},
        {"just above the surrogates", "\xee\x80\x80", Status::ok, 3, 0xe000},
        {"last three-byte", "\xef\xbf\xbf", Status::ok, 3, 0xffff},
        {"first four-byte", "\xf0\x90\x80\x80", Status::ok, 4, 0x10000},
        {"emoji", "\xf0\x9f\x98\x80", Status::ok, 4, 0x1f600},
        {"last character", "\xf4\x8f\xbf\xbf", Status::ok, 4, 0x10ffff},
        {"only its own bytes", "\xc3\xa9\xc3\xa9x", Status::ok, 2, 0xe9},

        {"overlong NUL", "\xc0\x80", Status::invalid, 1, 0},
        {"overlong slash", "\xc0\xaf", Status::invalid, 1, 0},
        {"overlong two-byte, highest", "\xc1\xbf", Status::invalid, 1, 0},
        {"overlong three-byte", "\xe0\x80\xaf", Status::invalid, 1, 0},
        {"overlong three-byte, highest", "\xe0\x9f\xbf", Status::invalid, 1, 0},
        {"overlong four-byte", "\xf0\x80\x83\xa9", Status::invalid, 1, 0},
        {"overlong four-byte, highest", "\xf0\x8f\xbf\xbf", Status::invalid, 1, 0},
        {"first surrogate", "\xed\xa0\x80", Status::invalid, 1, 0},
        {"last surrogate", "\xed\xbf\xbf", Status::invalid, 1, 0},
        {"just above U+10FFFF", "\xf4\x90\x80\x80", Status::invalid, 1, 0},
        {"lead F5", "\xf5\x80\x80\x80", Status::invalid, 1, 0},
        {"lead F7", "\xf7\xbf\xbf\xbf", Status::invalid, 1, 0},
        {"five-byte form", "\xf8\x88\x80\x80\x80", Status::invalid, 1, 0},
        {"FE", "\xfe", Status::invalid, 1, 0},
        {"FF", "\xff", Status::invalid, 1, 0},

        {"empty", "", Status::incomplete, 0, 0},
        {"lone two-byte lead", "\xc3", Status::incomplete, 1, 0},
        {"lone E0", "\xe0", Status::incomplete, 1, 0},
        {"three-byte cut after two", "\xe2\x95", Status::incomplete, 2, 0},
        {"lone ED", "\xed", Status::incomplete, 1, 0},
        {"four-byte cut after three", "\xf0\x9f\x98", Status::incomplete, 3, 0},
        {"F4 cut at the edge", "\xf4\x8f", Status::incomplete, 2, 0},

        {"two-byte lead then a letter", "\xc3q", Status::invalid, 1, 0},
        {"two leads", "\xc3\xc3\xa9", Status::invalid, 1, 0},
        {"three-byte broken after two", "\xe2\x95q", Status::invalid, 2, 0},
        {"four-byte broken by Esc", "\xf0\x9f\x98\x1b", Status::invalid, 3, 0},
        {"four-byte broken by a lead", "\xf1\x80\xc3\xa9", Status::invalid, 2, 0},

        {"stray continuation", "\x80", Status::invalid, 1, 0},
        {"last continuation", "\xbf", Status::invalid, 1, 0},
        {"run of continuations", "\x80\x80\x80", Status::invalid, 1, 0},
    };
    for (const Case& c : cases) {
        const rt::Utf8Char got = rt::decode_utf8(c.bytes);
        EXPECT_STREQ(name_of(got.status), name_of(c.status)) << c.what;
        EXPECT_EQ(got.used, c.used) << c.what;
        if (c.status == Status::ok) {
            EXPECT_EQ(got.code, c.code) << c.what;
        }
    }
}

TEST(Utf8, EveryCharacterReadsBackFromItsShortestForm)
{
    // Counted as uint32_t: a char32_t does not print.
    for (uint32_t u = 0; u <= 0x10ffff; ++u) {
        // Skipping the 2048 surrogates leaves 1,112,064 values. The checks are ASSERTs so that a
        // broken decoder stops at its first mismatch instead of printing one for each value.
        if (!is_character(u))
            continue;
        const std::string bytes = encode(u);
        const rt::Utf8Char got = rt::decode_utf8(bytes);
        ASSERT_EQ(got.status, Status::ok) << std::hex << u;
        // Together with the status, this shows that the decoder takes the whole sequence. The cuts
        // below start at one byte, so ASCII characters have none to try.
        ASSERT_EQ(got.used, bytes.size()) << std::hex << u;
        ASSERT_EQ(static_cast<uint32_t>(got.code), u) << std::hex << u;
        // Cut short, the same bytes still wait for the rest.
        for (std::size_t n = 1; n < bytes.size(); ++n)
            ASSERT_EQ(rt::decode_utf8(std::string_view(bytes).substr(0, n)).status, Status::incomplete)
                << std::hex << u << " cut to " << n;
    }
}

// Whatever the first two bytes, what is read is a character in its
// shortest form: no second form of a character gets through.
TEST(Utf8, OnlyShortestFormsOfCharactersAreRead)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // Two continuation bytes follow each of the 65,536 pairs, enough to complete any lead
            // byte that is allowed at all.
            std::string bytes{static_cast<char>(a), static_cast<char>(b), '\x80', '\x80'};
            const rt::Utf8Char got = rt::decode_utf8(bytes);
            // Four bytes hold any character: the front is settled either way.
            ASSERT_NE(got.status, Status::incomplete) << a << " " << b;
            // A caller that skips the used bytes after an error must always move forward; a count
            // of 0 would make it loop for ever.
            ASSERT_GE(got.used, 1u) << a << " " << b;
            if (got.status != Status::ok)
                continue;
            ASSERT_TRUE(is_character(got.code)) << a << " " << b;
            // Encoding the code again must give the very bytes read. If c0 af were accepted as a
            // slash, encode would return the single byte 2f and the comparison would fail.
            ASSERT_EQ(bytes.substr(0, got.used), encode(got.code)) << a << " " << b;
        }
}

}  // namespace
