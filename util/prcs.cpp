/*
 * Handles short keyboard answers at the console and supplies random orders and fractions. The
 * number prompts go through read_line and change the caller's value only when a number was parsed,
 * so a default set beforehand survives a plain Enter. Single keys may arrive as a 0 followed by a
 * scan code, and both key readers take the pair together. shuffl and frand draw on the same
 * rt::rand generator, which shuffl reseeds.
 */
#include "util/prcs.hpp"

#include <cstdio>
#include <ctime>
#include <memory>
#include <new>

#include "console/console.hpp"
#include "runtime/random.hpp"
#include "util/vectors.hpp"

namespace {

constexpr int line_buffer = 20;
constexpr int longest_line = 17;  // characters a prompt accepts at most

// An edited line; its length, 0 when only Enter was pressed.
int read_line(int max_len, char (&line)[line_buffer])
{
    if (max_len > longest_line)
        max_len = longest_line;
    const int len = con::get_line(line, max_len);
    line[len] = '\0';
    return len;
}

}  // namespace

int wait_key()
{
    const int key = con::get_key();
    // Left unread, the second half of the pair would be taken as the next key press.
    if (key == 0)
        con::get_key();  // the scan code
    return key;
}

void cancel_message(const char* message)
{
    con::put_str(message);
    con::put_str("Press key to cancel: ");
    wait_key();
}

bool refuse(bool condition, const char* message)
{
    if (condition)
        cancel_message(message);
    return condition;
}

int get_answer(char a, char b, char c, char d)
{
    const int x = con::where_x();
    const int y = con::where_y();
    for (;;) {
        con::goto_xy(x, y);
        const int key = con::get_key();
        if (key == 0) {
            // An extended key is never an answer, whatever its scan code.
            con::get_key();
            continue;
        }
        if (key == 27 || key == a || key == b || key == c || key == d)
            return key;
    }
}

// Returns 1 when a number was stored; 0 means Enter alone or text that is not a number, and a line
// of blanks gives EOF.
int cget_int(int max_len, int16_t* value)
{
    char line[line_buffer];
    if (read_line(max_len, line) == 0)
        return 0;
    long number = 0;
    const int scanned = std::sscanf(line, "%ld", &number);
    if (scanned == 1)
        *value = static_cast<int16_t>(number);  // the field is 16 bits wide
    return scanned;
}

int cget_float(int max_len, float* value)
{
    char line[line_buffer];
    if (read_line(max_len, line) == 0)
        return 0;
    float number = 0.0f;
    const int scanned = std::sscanf(line, "%f", &number);
    if (scanned == 1)
        *value = number;
    return scanned;
}

// Fills order[0] to order[n - 1] with the numbers 0 to n - 1, each once; n of zero or less writes
// nothing.
void shuffl(int16_t n, int16_t* order)
{
    const int count = n > 0 ? n : 0;
    std::unique_ptr<int16_t[]> pool(new (std::nothrow) int16_t[count > 0 ? count : 1]);
    if (!pool)
        utvect_error_msg("shuffl pool allocation failed.");
    rt::srand(static_cast<uint16_t>(std::time(nullptr)));
    for (int i = 0; i < count; ++i)
        pool[i] = static_cast<int16_t>(i);
    int remaining = count;
    for (int i = 0; remaining >= 1; ++i) {
        // Scales a draw below 32768 to an index below remaining: with 10 left, a draw of 16384
        // gives 163840 / 32768 = 5. The loop below then closes the gap, so no number is picked
        // twice.
        const int32_t j = (remaining * static_cast<int32_t>(rt::rand())) / 32768;
        order[i] = pool[j];
        --remaining;
        for (int k = j; k < remaining; ++k)
            pool[k] = pool[k + 1];
    }
}

float frand() { return static_cast<float>(rt::rand()) / 32768.0f; }
