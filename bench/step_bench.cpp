// The training step alone: what an item costs as the network grows, ffnet's public step against fann_train.
#include "step_bench.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench_items.hpp"
#include "console/headless.hpp"
#include "ffnet/ffbackpr.hpp"
#include "ffnet/ffeedfw.hpp"
#include "ffnet/ffwts.hpp"
#include "runtime/random.hpp"
#include "setup_records/ff_setup.hpp"

#ifdef LMW_HAVE_FANN
#include <fann.h>
#endif

namespace {

struct step_size {
    int n_in;
    int n_hid;
    int n_out;
    int n_items;
};

constexpr step_size step_sizes[] = {
    {10, 5, 2, 20}, {100, 16, 5, 5}, {400, 64, 10, 20}, {1000, 100, 10, 10}, {64, 256, 64, 10},
};

std::string layers(const step_size& s)
{
    return std::to_string(s.n_in) + "-" + std::to_string(s.n_hid) + "-" + std::to_string(s.n_out);
}

std::string step_name(const char* engine, const step_size& s)
{
    return std::string("BM_") + engine + "_step/" + layers(s) + "_on_" + std::to_string(s.n_items);
}

// The setup a training run of this size starts from: the defaults (logistic
// output, their learning rate and momentum, weights in their range).
ff_setup_rec step_setup(const step_size& s)
{
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    setup.no_of_inputs = static_cast<int16_t>(s.n_in);
    setup.no_of_hidden = static_cast<int16_t>(s.n_hid);
    setup.no_of_outputs = static_cast<int16_t>(s.n_out);
    return setup;
}

// Each item as the training loop takes it: into the network's inputs and
// the target vector, one pass forward, one update. The public step keeps
// the previous terms in a weights_rec of doubles where the training loop
// keeps floats, so once the weights outgrow the caches it moves more bytes.
void BM_ffnet_step(benchmark::State& state, step_size s)
{
    con::HeadlessSession session;  // initialize_weights shows its progress
    bench_items items = make_bench_items(s.n_in, s.n_out, s.n_items);
    const ff_setup_rec setup = step_setup(s);
    rt::srand(1);  // the same start in every run
    weights_rec w = initialize_weights(setup, 1);
    weights_rec prev = initialize_weights(setup, 0);
    network_rec net{};
    allocate_network(setup, &net);
    f_vector target = allocate_f_vector(1, setup.no_of_outputs);
    for (auto _ : state) {
        for (int t = 0; t < s.n_items; ++t) {
            std::copy_n(items.input(t), s.n_in, &net.inputs[1]);
            std::copy_n(items.target(t), s.n_out, &target[1]);
            feedforward(net, w, setup);
            backpropagation(net, target, w, prev, setup);
        }
    }
    state.SetItemsProcessed(state.iterations() * s.n_items);
    free_f_vector(target, 1);
    free_network(&net);
    free_weights(&prev);
    free_weights(&w);
}

#ifdef LMW_HAVE_FANN
// fann_train per item: logistic hidden and output layers, the same learning
// rate, momentum and weight range, and the plain output error as ffnet's.
void BM_fann_step(benchmark::State& state, step_size s)
{
    bench_items items = make_bench_items(s.n_in, s.n_out, s.n_items);
    const ff_setup_rec setup = step_setup(s);
    fann* ann = fann_create_standard(3, s.n_in, s.n_hid, s.n_out);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
    fann_set_learning_rate(ann, setup.learning_rate);
    fann_set_learning_momentum(ann, setup.alpha);
    std::srand(1);  // FANN draws with rand(), seeded afresh by fann_create_standard
    fann_randomize_weights(ann, -setup.weight_range, setup.weight_range);
    for (auto _ : state)
        for (int t = 0; t < s.n_items; ++t)
            fann_train(ann, items.input(t), items.target(t));
    state.SetItemsProcessed(state.iterations() * s.n_items);
    fann_destroy(ann);
}
#endif

}  // namespace

void register_step_benchmarks()
{
    for (const step_size& s : step_sizes) {
        benchmark::RegisterBenchmark(step_name("ffnet", s).c_str(), BM_ffnet_step, s)->Unit(benchmark::kMicrosecond);
#ifdef LMW_HAVE_FANN
        benchmark::RegisterBenchmark(step_name("fann", s).c_str(), BM_fann_step, s)->Unit(benchmark::kMicrosecond);
#endif
    }
}

void print_step_ratios(const RatioReporter& r)
{
    for (const step_size& s : step_sizes) {
        const std::string what =
            "items per second, ffnet step / FANN step, " + layers(s) + " on " + std::to_string(s.n_items) + " items";
        print_ratio(r, what, step_name("ffnet", s), step_name("fann", s));
    }
}
