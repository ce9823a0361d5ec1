#include <benchmark/benchmark.h>

#include <cstdint>

#include "broom/brmdyn.hpp"
#include "broom/brmgrph.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"

namespace {

// One frame of the simulation (clear the hidden page, draw, show) on the
// headless presenter in the simulation's mode, with the broom in motion so
// the cart and the gauge move from frame to frame.
void BM_write_brm_graph_screen(benchmark::State& state)
{
    gfx::use_headless();
    int driver = gfx::detect;
    int detected = 0;
    gfx::start(driver, detected);
    int16_t mode = static_cast<int16_t>(detected);
    set_video_mode_and_colors(static_cast<int16_t>(driver), &mode);
    set_pixel_positions();

    broom_state_rec s{0.0f, 0.0f, 0.0f, 0.0f};
    int16_t page = 0;
    int16_t iteration = 0;
    float force = 5.0f;
    for (auto _ : state) {
        new_broom_state(force, s, &s);
        if (s.theta > 0.5f || s.theta < -0.5f)
            s = {0.0f, 0.0f, 0.0f, 0.0f};
        force = -force;
        write_brm_graph_screen(s.x, s.theta, force, iteration, &page);
        iteration = static_cast<int16_t>(iteration < INT16_MAX ? iteration + 1 : 0);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    gfx::close();
}
BENCHMARK(BM_write_brm_graph_screen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
