// Training items of any size, made by formula, already in the default setup's input and output ranges.
#pragma once
#include <vector>

struct bench_items {
    int n_in = 0;
    int n_out = 0;
    int n_items = 0;
    std::vector<float> inputs;   // item t's inputs from t * n_in, in [-5, 5]
    std::vector<float> targets;  // item t's targets from t * n_out, 0.05 or 0.95

    float* input(int t) { return inputs.data() + t * n_in; }
    float* target(int t) { return targets.data() + t * n_out; }
};

bench_items make_bench_items(int n_in, int n_out, int n_items);
