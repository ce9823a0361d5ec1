#include <cctype>
#include <cstring>

#include "console/input.hpp"

namespace con::scan {
namespace {
// Letters a..z in the order of their PC scan codes' rows.
constexpr uint8_t alt_codes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};
}  // namespace

uint8_t alt_letter(char letter)
{
    int c = std::tolower(static_cast<unsigned char>(letter));
    if (c < 'a' || c > 'z')
        return 0;
    return alt_codes[c - 'a'];
}

char letter_of_alt(uint8_t code)
{
    for (int i = 0; i < 26; ++i)
        if (alt_codes[i] == code)
            return static_cast<char>('a' + i);
    return 0;
}

}  // namespace con::scan
