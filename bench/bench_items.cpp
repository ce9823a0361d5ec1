// Items by formula: every item differs from the others in its inputs, and targets alternate by item and output.
#include "bench_items.hpp"

#include <cmath>
#include <cstddef>

bench_items make_bench_items(int n_in, int n_out, int n_items)
{
    bench_items b;
    b.n_in = n_in;
    b.n_out = n_out;
    b.n_items = n_items;
    b.inputs.resize(static_cast<std::size_t>(n_items) * static_cast<std::size_t>(n_in));
    b.targets.resize(static_cast<std::size_t>(n_items) * static_cast<std::size_t>(n_out));
    for (int t = 0; t < n_items; ++t) {
        for (int i = 0; i < n_in; ++i)
            b.input(t)[i] = static_cast<float>(5.0 * std::sin(1.7 * t + 0.31 * i));
        for (int k = 0; k < n_out; ++k)
            b.target(t)[k] = (t + k) % 2 ? 0.95f : 0.05f;
    }
    return b;
}
