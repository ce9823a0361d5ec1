// Checks on what a fuzz input made: a failed check says why on one line and aborts.
#pragma once

namespace fuzz {

// Writes the reason as one line to stderr and aborts, so libFuzzer keeps
// the input as a failure.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fails unless the named file exists exactly when it is expected to.
void expect_file(const char* name, bool expected);

// The float that a reader's "%f" makes of x printed with the writer's
// format (the writers print a double). Comparing with this instead of x
// checks a text file exactly, rounding included.
float as_printed(const char* format, double x);

// Equal, or both not a number.
bool same_value(float expected, float read);

}  // namespace fuzz
