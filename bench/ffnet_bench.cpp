// Online backpropagation of a 100-16-5 network on 5 items, with the
// progress screen, on the headless console and on the terminal backend
// writing into a pseudo-terminal; FANN's incremental training of the same
// network as a point of comparison. Like for like, both save their network
// every 100 passes and after the last, into one scratch folder on the disk
// (under the build folder, or TMPDIR when it is set).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "bench_items.hpp"
#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "console/terminal.hpp"
#include "ffnet/ffbackpr.hpp"
#include "ratio_report.hpp"
#include "scratch_dir.hpp"
#include "setup_records/ff_setup.hpp"
#include "step_bench.hpp"

#ifdef LMW_HAVE_FANN
#include <fann.h>
#endif

namespace {

constexpr int n_in = 100;
constexpr int n_hid = 16;
constexpr int n_out = 5;
constexpr int n_items = 5;
constexpr int passes = 1000;           // per training run: ten checkpoints and the final save
constexpr int checkpoint_passes = 100;  // a save before every 100th pass, as backpropagation_training does

// The folder both engines save into, made at its first use.
const ScratchDir& save_dir()
{
    static const ScratchDir dir(disk_scratch_base());
    return dir;
}

bench_items items;

// The items as a data source. With the threshold below every item is wrong,
// so training would go on for ever; after the last pass the source presses
// two keys: one ends the training, the other answers the summary's prompt.
int items_fed = 0;

void bench_input(ff_setup_rec, training_set_rec, int16_t item, f_vector inputs, f_vector targets)
{
    for (int i = 0; i < n_in; ++i)
        inputs[i + 1] = items.input(item - 1)[i];
    for (int k = 0; k < n_out; ++k)
        targets[k + 1] = items.target(item - 1)[k];
    if (++items_fed == passes * n_items) {
        con::push_key('q', 16);
        con::push_key('q', 16);
    }
}

void run_training(benchmark::State& state)
{
    items = make_bench_items(n_in, n_out, n_items);
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    setup.no_of_inputs = n_in;
    setup.no_of_hidden = n_hid;
    setup.no_of_outputs = n_out;
    setup.error_threshold = -1.0f;  // below any error
    std::snprintf(setup.out_weights_file_name, sizeof setup.out_weights_file_name, "%s",
                  save_dir().file("bench.wts").c_str());
    weights_rec w = initialize_weights(setup, 1);
    training_set_rec ts{};
    ts.no_of_items = n_items;
    for (auto _ : state) {
        items_fed = 0;
        backpropagation_training(setup, w, ts, bench_input);
    }
    state.SetItemsProcessed(state.iterations() * passes * n_items);
    free_weights(&w);
}

void BM_ffnet_headless(benchmark::State& state)
{
    con::HeadlessSession session;
    run_training(state);
}

// Standard input and output moved onto the slave side of a pseudo-terminal
// for the backend's life, the master side drained by a thread so the
// terminal's output never blocks; the real ones come back afterwards.
class PtyTerminal {
public:
    PtyTerminal()
    {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            return;
        drain_ = std::thread([this] { drain(); });
        std::cout.flush();
        std::fflush(stdout);
        saved_in_ = dup(STDIN_FILENO);
        saved_out_ = dup(STDOUT_FILENO);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        const char* term = std::getenv("TERM");
        saved_term_ = term ? term : "";
        setenv("TERM", "xterm-256color", 1);
        if (auto backend = con::make_terminal_backend())
            session_ = std::make_unique<con::Session>(std::move(backend));
    }
    ~PtyTerminal()
    {
        session_.reset();
        if (saved_out_ >= 0) {
            std::fflush(stdout);
            dup2(saved_in_, STDIN_FILENO);
            dup2(saved_out_, STDOUT_FILENO);
            close(saved_in_);
            close(saved_out_);
            if (saved_term_.empty())
                unsetenv("TERM");
            else
                setenv("TERM", saved_term_.c_str(), 1);
        }
        stop_ = true;
        if (drain_.joinable())
            drain_.join();
        if (master_ >= 0) {
            close(master_);
            close(slave_);
        }
    }
    bool ready() const { return session_ != nullptr; }

private:
    void drain()
    {
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        while (!stop_) {
            if (poll(&p, 1, 20) > 0 && read(master_, buf, sizeof buf) <= 0)
                return;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int saved_in_ = -1;
    int saved_out_ = -1;
    std::string saved_term_;
    std::atomic<bool> stop_{false};
    std::thread drain_;
    std::unique_ptr<con::Session> session_;
};

void BM_ffnet_terminal(benchmark::State& state)
{
    PtyTerminal pty;
    if (!pty.ready()) {
        state.SkipWithError("no terminal backend");
        for (auto _ : state) {
        }
        return;
    }
    run_training(state);
}

BENCHMARK(BM_ffnet_headless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ffnet_terminal)->Unit(benchmark::kMillisecond);

#ifdef LMW_HAVE_FANN
void BM_fann_incremental(benchmark::State& state)
{
    items = make_bench_items(n_in, n_out, n_items);
    fann* ann = fann_create_standard(3, n_in, n_hid, n_out);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(ann, 1.0f);
    fann_set_learning_momentum(ann, 0.9f);
    fann_train_data* data = fann_create_train(n_items, n_in, n_out);
    for (int t = 0; t < n_items; ++t) {
        for (int i = 0; i < n_in; ++i)
            data->input[t][i] = items.input(t)[i];
        for (int k = 0; k < n_out; ++k)
            data->output[t][k] = items.target(t)[k];
    }
    const std::string name = save_dir().file("bench.net");
    // fann_save answers 0 when the file is written.
    const auto train = [&] {
        for (int p = 1; p <= passes; ++p) {
            if (p % checkpoint_passes == 0 && fann_save(ann, name.c_str()) != 0)
                return false;
            benchmark::DoNotOptimize(fann_train_epoch(ann, data));
        }
        return fann_save(ann, name.c_str()) == 0;
    };
    for (auto _ : state)
        if (!train()) {
            state.SkipWithError("fann_save failed");
            break;
        }
    state.SetItemsProcessed(state.iterations() * passes * n_items);
    fann_destroy_train(data);
    fann_destroy(ann);
}
BENCHMARK(BM_fann_incremental)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    register_step_benchmarks();
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "ffnet_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    print_ratio(reporter, "items per second, ffnet headless / FANN", "BM_ffnet_headless", "BM_fann_incremental");
    print_ratio(reporter, "items per second, terminal / headless", "BM_ffnet_terminal", "BM_ffnet_headless");
    print_step_ratios(reporter);
    return 0;
}
