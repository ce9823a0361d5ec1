/*
 * Checks for fuzz targets: a mismatch goes through fail, which prints its reason and aborts, while
 * same_value only returns its verdict.
 */
#include "fuzz_checks.hpp"

#include <sys/stat.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* format, ...)
{
    std::va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    std::abort();
}

void expect_file(const char* name, bool expected)
{
    struct stat st{};
    // A stat that fails for any reason counts as no file.
    const bool found = ::stat(name, &st) == 0;
    if (found != expected)
        fail(expected ? "%s was not written" : "%s was written where nothing should be", name);
}

float as_printed(const char* format, double x)
{
    char text[512];
    std::snprintf(text, sizeof text, format, x);
    // strtof converts as the readers' "%f" does.
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // Only text with no leading number fails; what follows the number, such as a format's newline,
    // is ignored.
    if (end == text)
        fail("\"%s\" does not read back as a number", text);
    return v;
}

bool same_value(float expected, float read)
{
    // NaN never equals itself, so == alone would reject a matching pair.
    if (std::isnan(expected) || std::isnan(read))
        return std::isnan(expected) && std::isnan(read);
    return expected == read;
}

}  // namespace fuzz
