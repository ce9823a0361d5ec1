// Console prompts: keys, answers and typed numbers; random orders and draws.
#pragma once
#include <cstdint>

// Waits for a key; an extended key is read whole and comes back as 0.
int wait_key();

// Writes message at the cursor, then "Press key to cancel: ", and waits
// for a key.
void cancel_message(const char* message);

// cancel_message(message) when condition holds; returns condition.
bool refuse(bool condition, const char* message);

// Waits, with the cursor held in place, for Esc (27) or one of the four
// characters (case matters) and returns that key.
int get_answer(char a, char b, char c, char d);

// Read an edited line of at most max_len (up to 17) characters at the
// cursor. Enter alone returns 0 and leaves the value alone; otherwise the
// result of scanning one number, stored only when one was found.
int cget_int(int max_len, int16_t* value);
int cget_float(int max_len, float* value);

// Fills order[0..n-1] with a random order of 0..n-1. Seeds the generator
// from the clock's seconds at every call.
void shuffl(int16_t n, int16_t* order);

// k / 32768 for a draw k of the generator: [0, 1).
float frand();
