/*
 * Cuts text greedily: each pass skips blanks, takes the longest run that fits and trims the blanks
 * at its end, so no row is empty.
 */
#include "wordwrap.hpp"

namespace con::term {

std::vector<std::string> word_rows(const std::string& text, int width)
{
    std::vector<std::string> rows;
    if (width < 1)
        return rows;
    const auto w = static_cast<std::size_t>(width);
    std::size_t pos = 0;
    for (;;) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = text.size();
        if (end - pos > w) {
            // The last blank that leaves at most width characters before it.
            const std::size_t blank = text.rfind(' ', pos + w);
            end = blank != std::string::npos && blank > pos ? blank : pos + w;
        }
        std::size_t last = end;
        // Stops after pos at the latest, as text[pos] is not blank.
        while (text[last - 1] == ' ')
            --last;
        rows.push_back(text.substr(pos, last - pos));
        pos = end;
    }
    return rows;
}

}  // namespace con::term
