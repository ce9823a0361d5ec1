// printf-style formatting that allocates nothing for short texts.
#pragma once
#include <cstdarg>
#include <string>

namespace rt {

// vsnprintf into a buffer of its own: short texts cost no allocation.
class Formatted {
public:
    Formatted(const char* fmt, va_list ap);
    Formatted(const Formatted&) = delete;
    Formatted& operator=(const Formatted&) = delete;

    // Negative when the format failed; the text is then empty.
    int size() const { return n_; }
    const char* c_str() const { return text_; }

private:
    char small_[512];
    std::string big_;
    const char* text_ = small_;
    int n_ = 0;
};

}  // namespace rt
