// Decoding one UTF-8 character strictly: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once
#include <cstddef>
#include <string_view>

namespace rt {

struct Utf8Char {
    enum class Status {
        ok,          // a character
        incomplete,  // s ends inside a sequence that more bytes can still complete
        invalid,     // no bytes that follow can make the front a character
    };
    Status status = Status::invalid;
    // ok: the character's bytes. invalid: the bytes to skip, those that
    // began a valid sequence before the one that broke it (at least 1).
    // incomplete: all of s.
    std::size_t used = 0;
    char32_t code = 0;  // when ok
};

// The character at the front of s; an empty s is incomplete.
Utf8Char decode_utf8(std::string_view s);

}  // namespace rt
