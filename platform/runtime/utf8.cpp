#include "runtime/utf8.hpp"

#include <cstdint>

namespace rt {
namespace {

// What a lead byte starts: the length of the sequence, the bits the lead
// carries and the range of the byte after it.
struct Lead {
    std::size_t length = 0;  // 0: starts no sequence
    char32_t bits = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xbf;
};

// C0 and C1 could only start overlong forms of ASCII, F5 and up only
// characters above U+10FFFF; the other overlong forms, the surrogates and
// the rest above U+10FFFF are ruled out by the second byte.
Lead lead_of(uint8_t b)
{
    Lead l;
    if (b >= 0xc2 && b <= 0xdf)
        l.length = 2;
    else if (b >= 0xe0 && b <= 0xef)
        l.length = 3;
    else if (b >= 0xf0 && b <= 0xf4)
        l.length = 4;
    else
        return l;
    l.bits = b & (0x7fu >> l.length);
    switch (b) {
    case 0xe0: l.low = 0xa0; break;   // E0 80..9F: below U+0800
    case 0xed: l.high = 0x9f; break;  // ED A0..BF: surrogates
    case 0xf0: l.low = 0x90; break;   // F0 80..8F: below U+10000
    case 0xf4: l.high = 0x8f; break;  // F4 90..BF: above U+10FFFF
    default: break;
    }
    return l;
}

}  // namespace

Utf8Char decode_utf8(std::string_view s)
{
    using Status = Utf8Char::Status;
    if (s.empty())
        return {Status::incomplete, 0};
    const uint8_t first = static_cast<uint8_t>(s[0]);
    if (first < 0x80)
        return {Status::ok, 1, first};
    const Lead lead = lead_of(first);
    if (lead.length == 0)
        return {Status::invalid, 1};
    char32_t u = lead.bits;
    uint8_t low = lead.low, high = lead.high;
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i == s.size())
            return {Status::incomplete, i};
        const uint8_t c = static_cast<uint8_t>(s[i]);
        if (c < low || c > high)
            return {Status::invalid, i};
        low = 0x80;
        high = 0xbf;
        u = (u << 6) | (c & 0x3fu);
    }
    return {Status::ok, lead.length, u};
}

}  // namespace rt
