/*
 * Allocates, copies and frees numeric vectors whose index range starts at a chosen lo. The typed
 * functions are thin fronts for three templates, so a change to a template reaches every element
 * type. A failed allocation ends in utvect_error_msg, while a bad free is reported and the program
 * carries on. A vector must be freed with the same lo it was allocated with, since the block
 * address is worked out from it.
 */
#include "util/vectors.hpp"

#include <cstring>

#include "console/console.hpp"
#include "runtime/heap.hpp"

namespace {

template <typename T>
one_based_vector<T> allocate(int16_t lo, int16_t hi, const char* failure)
{
    // For lo = 1 and hi = 5 this is 6 elements. An empty range with hi = lo - 1 still gets the
    // spare; anything shorter takes the failure path.
    const int count = hi - lo + 2;  // the range and the spare
    void* block = count > 0 ? rt::block_alloc(static_cast<std::size_t>(count) * sizeof(T)) : nullptr;
    // Relies on utvect_error_msg not returning, as a null block would otherwise be wrapped below.
    if (!block)
        utvect_error_msg(failure);
    return {static_cast<T*>(block), lo};
}

template <typename T>
void copy(one_based_vector<T> source, one_based_vector<T> destination, int start, int n)
{
    if (n <= 0)
        return;
    // start is an index in each vector's own numbering: start = 3 and n = 4 move elements 3 to 6.
    // memmove keeps the result right even when both vectors share memory.
    std::memmove(&destination[start], &source[start], static_cast<std::size_t>(n) * sizeof(T));
}

template <typename T>
void release(one_based_vector<T> v, int lo, const char* kind)
{
    // The block starts one element before element lo. Worked out on the
    // integer address, so a wrong lo names an address the heap does not know
    // instead of forming a pointer outside the block.
    const auto shift = static_cast<std::intptr_t>(lo - v.lo()) * static_cast<std::intptr_t>(sizeof(T));
    // With the matching lo the shift is 0 and this is the block itself. A float vector allocated
    // from 1 but freed with 0 gives a shift of -4 bytes.
    void* block = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(v.block()) + static_cast<std::uintptr_t>(shift));
    const rt::BlockStatus verdict = rt::block_free(block);
    if (verdict == rt::BlockStatus::used)
        return;
    con::printf("\r\nAttempt to free unallocated or bad %s. Code: %d", kind, static_cast<int>(verdict));
    con::get_key();
}

}  // namespace

ui_vector allocate_ui_vector(int16_t lo, int16_t hi) { return allocate<uint16_t>(lo, hi, "ui_vector allocation failed."); }
f_vector allocate_f_vector(int16_t lo, int16_t hi) { return allocate<float>(lo, hi, "f_vector allocation failed."); }
d_vector allocate_d_vector(int16_t lo, int16_t hi) { return allocate<double>(lo, hi, "d_vector allocation failed."); }

void copy_ui_vector(ui_vector source, ui_vector destination, int16_t start, int16_t n) { copy(source, destination, start, n); }
void copy_f_vector(f_vector source, f_vector destination, int16_t start, int16_t n) { copy(source, destination, start, n); }
void copy_d_vector(d_vector source, d_vector destination, int16_t start, int16_t n) { copy(source, destination, start, n); }

void free_ui_vector(ui_vector v, int16_t lo) { release(v, lo, "ui_vector"); }
void free_f_vector(f_vector v, int16_t lo) { release(v, lo, "f_vector"); }
void free_d_vector(d_vector v, int16_t lo) { release(v, lo, "d_vector"); }

void utvect_error_msg(const char* message)
{
    // Text mode comes back before the cursor is placed and the message printed, and the key wait
    // holds the message on screen until the exit.
    con::restore_text_mode();
    con::goto_xy(1, 5);
    con::printf("UTVECT Run time error: \r\n%s\r\n", message);
    con::get_key();
    con::fatal_exit(1);
}
