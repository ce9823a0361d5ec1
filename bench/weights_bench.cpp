// A checkpoint of a 100-16-5 network's weights file beside the same values formatted by to_chars and snprintf.
// The files go to memory (/dev/shm where there is one): these times are the
// formatting and writing, without the disk.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "console/headless.hpp"
#include "ffnet/ffwts.hpp"
#include "ratio_report.hpp"
#include "runtime/random.hpp"
#include "runtime/textfile.hpp"
#include "scratch_dir.hpp"
#include "setup_records/ff_setup.hpp"
#include "util/files.hpp"

namespace {

constexpr int n_in = 100;
constexpr int n_hid = 16;
constexpr int n_out = 5;
constexpr int n_weights = (n_in + 1) * n_hid + n_hid * n_out;
constexpr std::size_t weight_room = 32;  // one formatted weight and its blank, at most

// The network as a training run has it when it starts: random weights in
// the default range, the name of its weights file in dir.
struct checkpoint_network {
    explicit checkpoint_network(const ScratchDir& dir)
    {
        initialize_ff_setup(&setup);
        setup.no_of_inputs = n_in;
        setup.no_of_hidden = n_hid;
        setup.no_of_outputs = n_out;
        std::snprintf(setup.out_weights_file_name, sizeof setup.out_weights_file_name, "%s",
                      dir.file("bench.wts").c_str());
        rt::srand(1);  // the same weights in every run
        w = initialize_weights(setup, 1);
    }
    ~checkpoint_network() { free_weights(&w); }
    checkpoint_network(const checkpoint_network&) = delete;
    checkpoint_network& operator=(const checkpoint_network&) = delete;

    ff_setup_rec setup;
    weights_rec w;
};

// The values and line ends in the order of the weights file.
template <typename Weight, typename LineEnd>
void for_each_weight(const weights_rec& w, Weight weight, LineEnd line_end)
{
    for (int j = 1; j <= n_hid; ++j) {
        for (int i = 1; i <= n_in + 1; ++i)
            weight(w.in_weights[i][j]);
        line_end();
    }
    line_end();
    for (int k = 1; k <= n_out; ++k) {
        for (int j = 1; j <= n_hid; ++j)
            weight(w.out_weights[j][k]);
        line_end();
    }
}

// One formatted weight and its blank at out: the end of what was written.
using format_fn = char* (*)(char* out, double v);

// to_chars with nothing around it: no padding to the column, lower-case "e".
char* with_to_chars(char* out, double v)
{
    char* end = std::to_chars(out, out + weight_room - 1, v, std::chars_format::scientific, 14).ptr;
    *end = ' ';
    return end + 1;
}

// The file's own format, "%.14E" in its 21 columns.
char* with_snprintf(char* out, double v) { return out + std::snprintf(out, weight_room, "%21.14E ", v); }

// The weights file as snprintf makes it, header line included.
std::string snprintf_file_text(const checkpoint_network& net)
{
    std::string text(n_weights * weight_room + 256, '\0');
    char* out = text.data();
    out += std::snprintf(out, 256, "%3d  %3d  %3d  %7.4f  %7.4f  %d\n", n_in, n_hid, n_out, net.setup.norm_in_min,
                         net.setup.norm_out_min, net.setup.sigmoid_output);
    for_each_weight(
        net.w, [&](double v) { out = with_snprintf(out, v); }, [&] { *out++ = '\n'; });
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

// A checkpoint as the training loop writes it, every 100 passes.
void BM_checkpoint_write(benchmark::State& state)
{
    con::HeadlessSession session;
    ScratchDir dir(memory_scratch_base());
    checkpoint_network net(dir);
    for (auto _ : state)
        if (!write_weights(net.w, net.setup.out_weights_file_name, net.setup)) {
            state.SkipWithError("write_weights failed");
            break;
        }
    state.SetItemsProcessed(state.iterations() * n_weights);
}
BENCHMARK(BM_checkpoint_write)->Unit(benchmark::kMicrosecond);

// The same file, already formatted, through the same whole-file save: what
// a checkpoint costs beyond its formatting.
void BM_checkpoint_file_alone(benchmark::State& state)
{
    con::HeadlessSession session;
    ScratchDir dir(memory_scratch_base());
    checkpoint_network net(dir);
    const std::string text = snprintf_file_text(net);
    const char* name = net.setup.out_weights_file_name;
    // Like for like: write_weights' file, its CR LF line ends taken back to "\n".
    write_weights(net.w, name, net.setup);
    std::ifstream in(name, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::erase(written, '\r');
    if (written != text) {
        state.SkipWithError("snprintf's file differs from write_weights'");
        return;
    }
    for (auto _ : state) {
        rt::TextFile f;
        if (!open_output_text_file(f, name) || f.puts(text.c_str()) < 0 || !close_output_text_file(f, name)) {
            state.SkipWithError("writing the file failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n_weights);
}
BENCHMARK(BM_checkpoint_file_alone)->Unit(benchmark::kMicrosecond);

// The values alone into a buffer, as the file orders them.
void BM_weights_format(benchmark::State& state, format_fn format)
{
    con::HeadlessSession session;
    ScratchDir dir(memory_scratch_base());
    checkpoint_network net(dir);
    std::vector<char> buffer(n_weights * weight_room + 64);
    for (auto _ : state) {
        char* out = buffer.data();
        for_each_weight(
            net.w, [&](double v) { out = format(out, v); }, [&] { *out++ = '\n'; });
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n_weights);
}
BENCHMARK_CAPTURE(BM_weights_format, to_chars, with_to_chars)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_weights_format, snprintf, with_snprintf)->Unit(benchmark::kMicrosecond);

// ffnet's formatting is inside write_weights: its time is the checkpoint's
// less that of the file alone.
void print_format_times(const RatioReporter& r)
{
    const char* const runs[] = {"BM_checkpoint_write", "BM_checkpoint_file_alone", "BM_weights_format/to_chars",
                                "BM_weights_format/snprintf"};
    double us[4];  // microseconds per checkpoint's weights
    bool median = false;
    for (int i = 0; i < 4; ++i) {
        double rate = 0;
        if (!r.rate(runs[i], &rate, &median) || rate <= 0)
            return;
        us[i] = 1e6 * n_weights / rate;
    }
    std::printf("formatting one checkpoint's weights%s, us: ffnet %.1f (write less file alone), to_chars %.1f, "
                "snprintf %.1f\n",
                median ? " (medians)" : "", us[0] - us[1], us[2], us[3]);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "weights_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    print_ratio(reporter, "weights per second, checkpoint write / to_chars into a buffer", "BM_checkpoint_write",
                "BM_weights_format/to_chars");
    print_ratio(reporter, "weights per second, checkpoint write / snprintf into a buffer", "BM_checkpoint_write",
                "BM_weights_format/snprintf");
    print_format_times(reporter);
    return 0;
}
