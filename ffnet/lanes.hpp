// Inside the network engine: the lanes its vector loops work on, and the
// choice between the two builds of every loop. Private to ffnet; which
// results must agree bit for bit, and why they do, is in kernels.hpp.
#pragma once
#include <cstring>

namespace ffnet_detail {

// Four lanes of doubles or floats. Every operation on these types rounds
// lane by lane as its scalar form does, so a loop written with them gives
// the bits of the scalar loop it stands for, in any build.
using lanes4d = double __attribute__((vector_size(32)));
using lanes4f = float __attribute__((vector_size(16)));

// The lanes of a kernel by width: four in a vector, or one as the plain
// scalar, so that one template serves a loop's vector path and its scalar
// tail with the same operations in the same order.
template <int W>
struct lanes;
template <>
struct lanes<4> {
    using d = lanes4d;
    using f = lanes4f;
};
template <>
struct lanes<1> {
    using d = double;
    using f = float;
};

template <typename V>
struct lane_traits {
    using scalar = V;
    static constexpr int width = 1;
};
template <>
struct lane_traits<lanes4d> {
    using scalar = double;
    static constexpr int width = 4;
};
template <>
struct lane_traits<lanes4f> {
    using scalar = float;
    static constexpr int width = 4;
};

// The helpers take and give 32-byte vectors by reference only: by value,
// outside the AVX2 build, they would change the calling convention (GCC's
// -Wpsabi), and everything here is inlined anyway.

// Consecutive elements.
template <typename V>
[[gnu::always_inline]] inline void load(V& v, const typename lane_traits<V>::scalar* p)
{
    std::memcpy(&v, p, sizeof v);
}

template <typename V>
[[gnu::always_inline]] inline void store(typename lane_traits<V>::scalar* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}

// Every lane x. A shuffle, not V{x, x, x, x}: from a helper, GCC builds
// that from its elements where the shuffle is one broadcast.
template <typename V>
[[gnu::always_inline]] inline void splat(V& v, typename lane_traits<V>::scalar x)
{
    if constexpr (lane_traits<V>::width == 1) {
        v = x;
    } else {
        const V first = {x};
        v = __builtin_shufflevector(first, first, 0, 0, 0, 0);
    }
}

// Elements stride apart, each converted as static_cast does.
template <typename V, typename S>
[[gnu::always_inline]] inline void gather(V& v, const S* p, int stride)
{
    using T = typename lane_traits<V>::scalar;
    if constexpr (lane_traits<V>::width == 1)
        v = static_cast<T>(p[0]);
    else
        v = V{static_cast<T>(p[0]), static_cast<T>(p[stride]), static_cast<T>(p[2 * stride]),
              static_cast<T>(p[3 * stride])};
}

template <typename S, typename V>
[[gnu::always_inline]] inline void scatter(S* p, int stride, const V& v)
{
    if constexpr (lane_traits<V>::width == 1)
        p[0] = static_cast<S>(v);
    else
        for (int r = 0; r < 4; ++r)
            p[r * stride] = static_cast<S>(v[r]);
}

// Conversions that round as static_cast does. Written lane by lane, the
// widening becomes one instruction where __builtin_convertvector makes GCC
// split it in two.
[[gnu::always_inline]] inline void widen(lanes4d& d, const lanes4f& f) { d = lanes4d{f[0], f[1], f[2], f[3]}; }
[[gnu::always_inline]] inline void widen(double& d, float f) { d = f; }
[[gnu::always_inline]] inline lanes4f narrow(const lanes4d& d) { return __builtin_convertvector(d, lanes4f); }
[[gnu::always_inline]] inline float narrow(double d) { return static_cast<float>(d); }

// The two builds of the loops.
//
// Each loop is built twice, for AVX2 and for any x86-64: run_avx2<Loop> and
// run_baseline<Loop> below. avx2_loops (lanes.cpp) picks one when the
// program starts, from the processor; tests pick each in turn, to see that
// both give the same bits.
//
// Loop::run and everything it calls must be always_inline: only what is
// inlined into run_avx2 is built for AVX2; a helper left out of line would
// be built once, for any x86-64, and called from both. Only the two run_
// functions are kept out of line (noinline: the baseline build, or with
// -march=haswell the AVX2 one, could otherwise melt into run_loop's
// caller), so each build is one function. The KernelTargets tests
// (tests/ffnet/kernel_targets_test.cpp) check the library's disassembly
// for it: every loop has both builds, every AVX2 build uses ymm registers,
// no baseline build does (unless the whole program is built with AVX), and
// no build calls out of itself but to the sanitizers and memcpy.
// Unoptimised (the Debug build) a helper without always_inline is always
// such a call. By hand, the calls (at -O2 none; in Debug with the
// sanitizers only __asan_, __ubsan_ and memcpy) and the count of ymm
// instructions of each build:
//   objdump -d -C --no-show-raw-insn -r build/DIR/ffnet/libffnet.a | awk '
//     /^[0-9a-f]+ </ {f = /run_(avx2|baseline)</ ? $0 : ""}
//     f && /call/ {getline r; print f; print; print r}
//     f && /ymm/ {n[f]++} END {for (f in n) print n[f], f}'
extern bool avx2_loops;

// Whether this processor has AVX2: how avx2_loops is chosen.
bool cpu_has_avx2();

// Runs Loop::run(args...) built for the instruction set picked.
template <typename Loop, typename... Args>
[[gnu::noinline]] __attribute__((target("avx2"))) void run_avx2(Args... args)
{
    Loop::run(args...);
}

template <typename Loop, typename... Args>
[[gnu::noinline]] void run_baseline(Args... args)
{
    Loop::run(args...);
}

template <typename Loop, typename... Args>
void run_loop(Args... args)
{
    if (avx2_loops)
        run_avx2<Loop>(args...);
    else
        run_baseline<Loop>(args...);
}

// Picks one build of the loops for its life and puts back the choice it
// found on every way out: for tests, which run both.
class loop_choice {
public:
    explicit loop_choice(bool avx2) : before_(avx2_loops) { avx2_loops = avx2; }
    ~loop_choice() { avx2_loops = before_; }
    loop_choice(const loop_choice&) = delete;
    loop_choice& operator=(const loop_choice&) = delete;

private:
    bool before_;
};

}  // namespace ffnet_detail
