/*
 * Walks a label byte by byte, skipping tildes to measure or strip it; a null label counts as
 * empty.
 */
#include "hotkey.hpp"

#include <cctype>
#include <cstring>

namespace tui {

int cstrlen(const char* s)
{
    int n = 0;
    for (; s && *s; ++s)
        if (*s != '~')
            ++n;
    return n;
}

char hotKey(const char* s)
{
    if (!s)
        return 0;
    // A doubled tilde is passed over: "~~x" yields X through the second one.
    for (; *s; ++s)
        if (*s == '~' && s[1] && s[1] != '~')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    return 0;
}

std::string plainText(const char* s)
{
    std::string out;
    for (; s && *s; ++s)
        if (*s != '~')
            out.push_back(*s);
    return out;
}

char* copyText(const char* s)
{
    if (!s)
        return nullptr;
    // The extra byte holds the NUL.
    char* p = new char[std::strlen(s) + 1];
    std::strcpy(p, s);
    return p;
}

}  // namespace tui
