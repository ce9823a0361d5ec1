// Handles that index vectors and matrices from the caller's lower bounds over whole blocks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Handles for vectors and matrices indexed from caller-chosen lower bounds.
// A handle keeps the start of its block(s) and the lower bounds and shifts
// every index into the block, so no pointer ever points before the memory it
// belongs to. Element 0 of every block is a spare, reached as index lo - 1.

template <typename T>
class one_based_vector {
public:
    one_based_vector() = default;
    one_based_vector(T* block, int16_t lo) : block_(block), lo_(lo) {}

    T& operator[](int i) const { return block_[i - lo_ + 1]; }

    T* block() const { return block_; }
    int16_t lo() const { return lo_; }
    explicit operator bool() const { return block_ != nullptr; }

private:
    T* block_ = nullptr;
    int16_t lo_ = 0;
};

namespace one_based_detail {

// The pointer that reaches N more indices: T*, T**, T***, ...
template <typename T, int N>
struct index_ptr {
    using type = typename index_ptr<T, N - 1>::type*;
};
template <typename T>
struct index_ptr<T, 1> {
    using type = T*;
};

template <int N>
std::array<int16_t, N - 1> tail(const std::array<int16_t, N>& lo)
{
    std::array<int16_t, N - 1> t{};
    for (int k = 1; k < N; ++k)
        t[k - 1] = lo[k];
    return t;
}

}  // namespace one_based_detail

// What lies below the indices already applied: p points at the entry of the
// lower bound lo[0] of the next index, the other bounds belong to the deeper
// levels. With one index left, [] yields the element itself.
template <typename T, int N>
class index_view {
public:
    using pointer = typename one_based_detail::index_ptr<T, N>::type;

    index_view(pointer p, const std::array<int16_t, N>& lo) : p_(p), lo_(lo) {}

    decltype(auto) operator[](int i) const
    {
        if constexpr (N == 1)
            return (p_[i - lo_[0]]);
        else
            return index_view<T, N - 1>(p_[i - lo_[0]], one_based_detail::tail<N>(lo_));
    }

    // The entry of the lower bound: with one index left, the contiguous row.
    pointer data() const { return p_; }

private:
    pointer p_;
    std::array<int16_t, N> lo_;
};

// Fills entries 1..entries of a pointer table so that entry 1 points at
// element 1 of the next level's block and each later entry stride elements
// further on; entry 0 stays the spare.
template <typename P>
void link_table(P* table, P next_block, std::size_t entries, std::size_t stride)
{
    P p = next_block + 1;
    for (std::size_t e = 1; e <= entries; ++e, p += stride)
        table[e] = p;
}

// A matrix of N indices: N heap blocks, the pointer tables from the outermost
// level inward and the values last, all linked in row-major order. The handle
// does not own the blocks; the matching free operation releases them.
template <typename T, int N>
class one_based_matrix {
public:
    static_assert(N >= 2);
    using table_pointer = typename one_based_detail::index_ptr<T, N>::type;

    one_based_matrix() = default;
    // blocks: the outermost table first, the values last; lo: the lower bound
    // of each index in order.
    one_based_matrix(const std::array<void*, N>& blocks, const std::array<int16_t, N>& lo)
        : blocks_(blocks), lo_(lo)
    {
    }

    decltype(auto) operator[](int i) const { return view()[i]; }

    // The elements below index i from the lower bounds on; for two indices
    // the contiguous row i, element [i][cl] first.
    auto row(int i) const { return view()[i].data(); }

    void* block(int level) const { return blocks_[level]; }
    T* values() const { return static_cast<T*>(blocks_[N - 1]); }
    int16_t lo(int index) const { return lo_[index]; }
    explicit operator bool() const { return blocks_[0] != nullptr; }

private:
    index_view<T, N> view() const { return index_view<T, N>(static_cast<table_pointer>(blocks_[0]) + 1, lo_); }

    std::array<void*, N> blocks_{};
    std::array<int16_t, N> lo_{};
};

template <typename T>
using one_based_matrix2d = one_based_matrix<T, 2>;
