// orbitnet's dynamical-system record: Open Training Rec's
// read_training_setup on the fuzzed record, its list drawn, then Create
// Training File from it. The training file must hold one item per point
// of the orbit from (0, 0), the point and the one after it, between the
// orbit's widened bounds, or not be written when the orbit leaves the
// file's fixed-width lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_training.hpp"
#include "orbitnet/dynamsys.hpp"
#include "orbitnet/dyncreat.hpp"
#include "orbitnet/dynsetapp.hpp"
#include "setupapp/records.hpp"

namespace {

char file_name[] = "FUZZ.TRC";
constexpr const char* training_name = "FUZZ.TRN";

// orbitnet's network: 2 inputs, 12 hidden nodes, 2 outputs.
void orbitnet_setup()
{
    initialize_ff_setup(&g_ff_setup);
    g_ff_setup.no_of_inputs = 2;
    g_ff_setup.no_of_hidden = 12;
    g_ff_setup.no_of_outputs = 2;
    g_ff_setup.norm_out_min = 0.1f;
    std::snprintf(g_ff_setup.training_file_name, sizeof g_ff_setup.training_file_name, "%s", training_name);
}

// Every value of the file, bounds and items.
constexpr const char* value_format = "%10.7f\n";

// A value keeps the line width when it is a number of at most 10
// characters.
bool fits_line(float v)
{
    char text[64];
    return std::isfinite(v) && std::snprintf(text, sizeof text, "%10.7f", static_cast<double>(v)) == 10;
}

// The orbit of the map in g_dyn_setup from (0, 0): n + 1 points.
std::vector<float> orbit(int16_t n, bool* fits)
{
    std::vector<float> xy{0.0f, 0.0f};
    *fits = true;
    for (int i = 0; i < n; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        dyn_f(xy[xy.size() - 2], xy.back(), &x, &y);
        *fits = *fits && fits_line(x) && fits_line(y);
        xy.push_back(x);
        xy.push_back(y);
    }
    return xy;
}

// The range of every point, (0, 0) included, widened by 15 % of its span
// on each side; the product is rounded to float.
void widened(const std::vector<float>& xy, std::size_t axis, float* low, float* high)
{
    float lo = 0.0f;
    float hi = 0.0f;
    for (std::size_t k = axis; k < xy.size(); k += 2) {
        lo = xy[k] < lo ? xy[k] : lo;
        hi = xy[k] > hi ? xy[k] : hi;
    }
    const float margin = static_cast<float>((hi - lo) * 0.15);
    *low = lo - margin;
    *high = hi + margin;
}

fuzz::expected_training training_of(const std::vector<float>& xy)
{
    fuzz::expected_training e;
    e.n_in = 2;
    e.n_out = 2;
    float low[2];
    float high[2];
    widened(xy, 0, &low[0], &high[0]);
    widened(xy, 1, &low[1], &high[1]);
    for (int k = 0; k < 2; ++k) {
        e.in_min.push_back(fuzz::as_printed(value_format, low[k]));
        e.in_max.push_back(fuzz::as_printed(value_format, high[k]));
    }
    e.out_min = e.in_min;
    e.out_max = e.in_max;
    for (std::size_t k = 0; k + 3 < xy.size(); k += 2)
        e.add_item({fuzz::as_printed(value_format, xy[k]), fuzz::as_printed(value_format, xy[k + 1])},
                   {fuzz::as_printed(value_format, xy[k + 2]), fuzz::as_printed(value_format, xy[k + 3])});
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    fuzz::FuzzSession console;
    console->ext(con::scan::pgdn).ext(con::scan::pgdn).keys("\x1b");
    orbitnet_setup();
    initialize_dyn_setup(&g_dyn_setup);
    quit_flag = response_quit;
    auto* app = new tdynsetapp;
    app->read_training_setup(file_name);
    app->training_setup();
    TSetApp::destroy(app);

    bool fits = false;
    const std::vector<float> xy = orbit(g_dyn_setup.no_of_items, &fits);
    create_training_file(g_ff_setup, g_dyn_setup);
    fuzz::expect_file(training_name, fits);
    if (fits)
        fuzz::expect_training_file(training_name, training_of(xy), g_ff_setup);
    return 0;
}

// Records as Save Training Rec writes them: the Henon defaults and the
// Ikeda map.
void fuzz_write_seeds()
{
    initialize_dyn_setup(&g_dyn_setup);
    write_record(file_name, &g_dyn_setup, sizeof g_dyn_setup);
    fuzz::save_seed(file_name, "henon");
    g_dyn_setup.dynam_system = dyn_ikeda;
    std::snprintf(g_dyn_setup.dynam_descr, sizeof g_dyn_setup.dynam_descr, "%s", dyn_descr[dyn_ikeda]);
    g_dyn_setup.no_of_items = 50;
    write_record(file_name, &g_dyn_setup, sizeof g_dyn_setup);
    fuzz::save_seed(file_name, "ikeda");
}
