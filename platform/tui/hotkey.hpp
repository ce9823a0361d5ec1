// Hot letters marked with tildes in labels and menu texts: the letter, the plain text, lengths.
#pragma once
#include <string>

// "~x~" markup of hot letters.
namespace tui {
// Length without the '~' marks.
int cstrlen(const char* s);
// The upper-case hot letter, 0 when there is none.
char hotKey(const char* s);
// The text without the marks.
std::string plainText(const char* s);
// A new[] copy of s (nullptr stays nullptr), for labels the views own.
char* copyText(const char* s);
}  // namespace tui
