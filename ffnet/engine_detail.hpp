// Inside the network engine: vectorised hot loops, node limits, the per-item training steps.
#pragma once
#include <cstring>

#include "ffnet/ffdispl.hpp"
#include "ffnet/ffeedfw.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/matrix.hpp"
#include "util/vectors.hpp"

namespace ffnet_detail {

// The hot loops work on four lanes at a time. Every operation on these
// types rounds lane by lane as its scalar form does (the library is built
// without fused multiply-adds, see CMakeLists.txt), so a loop written with
// them gives the bits of the scalar loop it replaces, in any build.
using lanes4d = double __attribute__((vector_size(32)));
using lanes4f = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline void load(lanes4d& v, const double* p) { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void load(lanes4f& v, const float* p) { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void store(double* p, const lanes4d& v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline void store(float* p, const lanes4f& v) { std::memcpy(p, &v, sizeof v); }
// Conversions that round as static_cast does. Written lane by lane, the
// widening becomes one instruction where __builtin_convertvector makes GCC
// split it in two.
[[gnu::always_inline]] inline void widen(lanes4d& d, const lanes4f& f) { d = lanes4d{f[0], f[1], f[2], f[3]}; }
[[gnu::always_inline]] inline lanes4f narrow(const lanes4d& d) { return __builtin_convertvector(d, lanes4f); }

// The loops are built twice, for AVX2 and for any x86-64, and the processor
// picks one when the program starts; tests pick the baseline too, to see that
// both give the same bits.
extern bool avx2_loops;

// Runs Loop::run(args...) built for the instruction set picked. Loop::run
// and what it calls must be always_inline, so they are built into each.
template <typename Loop, typename... Args>
__attribute__((target("avx2"))) void run_avx2(Args... args)
{
    Loop::run(args...);
}

template <typename Loop, typename... Args>
void run_baseline(Args... args)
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

// Layer sizes the engine accepts: n + 2 and n_in + n_out stay within the
// 16-bit counts the loops and allocations use.
constexpr int max_nodes = 16383;

constexpr bool node_count_ok(int n) { return n >= 1 && n <= max_nodes; }

inline bool node_counts_ok(const ff_setup_rec& s)
{
    return node_count_ok(s.no_of_inputs) && node_count_ok(s.no_of_hidden) && node_count_ok(s.no_of_outputs);
}

// Row r of a one-based float matrix as a vector over its columns 1..:
// the vector's block starts one element before the row, inside the block.
inline f_vector row_vector(const f_matrix2d& m, int r) { return f_vector(m.row(r) - 1, 1); }

// The public steps of one training item, without a copy of the setup per
// call: the training loop calls them for every item.
void feedforward(const network_rec& net, const weights_rec& w, const ff_setup_rec& setup);
float ff_error(f_vector target, f_vector outputs, const ff_setup_rec& setup);
void backpropagation(const network_rec& net, f_vector target, const weights_rec& w, const weights_rec& prev,
                     const ff_setup_rec& setup);
void display_results(const ff_setup_rec& setup, const training_display_rec& d, f_vector target, f_vector outputs);

}  // namespace ffnet_detail
