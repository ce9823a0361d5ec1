// Breaking a line of text into rows of a given width between its words.
#pragma once
#include <string>
#include <vector>

namespace con::term {

// text in rows of at most width characters, broken at blanks (which are
// dropped there); a word longer than a row is split across rows.
std::vector<std::string> word_rows(const std::string& text, int width);

}  // namespace con::term
