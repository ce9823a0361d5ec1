/*
 * Formats into the fixed member buffer first and repeats the work in a heap string only when the
 * measured length does not fit.
 */
#include "runtime/format.hpp"

#include <cstdio>

namespace rt {

Formatted::Formatted(const char* fmt, va_list ap)
{
    va_list copy;
    // The first pass uses up the copy, leaving ap unread for a second pass.
    va_copy(copy, ap);
    n_ = std::vsnprintf(small_, sizeof small_, fmt, copy);
    va_end(copy);
    if (n_ < 0) {
        small_[0] = '\0';
        return;
    }
    // n_ leaves out the terminator: 511 characters still fit, 512 do not.
    if (static_cast<std::size_t>(n_) >= sizeof small_) {
        big_.assign(static_cast<std::size_t>(n_) + 1, '\0');
        std::vsnprintf(big_.data(), big_.size(), fmt, ap);
        text_ = big_.c_str();
    }
}

}  // namespace rt
