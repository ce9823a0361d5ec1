// Code page 437 bytes to Unicode characters and back.
#pragma once
#include <cstdint>

namespace rt {

char32_t cp437_to_unicode(uint8_t c);
// The code page 437 byte of a Unicode character, -1 when it has none.
int unicode_to_cp437(char32_t u);

}  // namespace rt
