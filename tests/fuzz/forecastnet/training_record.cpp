// forecastnet's training record: Open Training Rec's read_training_setup
// on the fuzzed record, the TRAINING PARAMETERS list drawn over it, then
// Create Training File from it over small series files (the seeds name
// them); both files must read back as the values and bounds of the series
// the record selects, or neither be written when the record is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "forecastnet/ffin_training.hpp"
#include "forecastnet/ffinsetapp.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_forecast.hpp"
#include "runtime/textfile.hpp"
#include "setupapp/records.hpp"

namespace {

char file_name[] = "FUZZ.TRC";
constexpr const char* training_name = "FUZZ.TRN";
constexpr const char* test_name = "FUZZ.TST";
constexpr int series_files = 3;

std::string series_name(int k) { return "S" + std::to_string(k + 1) + ".FDT"; }

// Ten years of quarters from 1960.
void write_series_files()
{
    for (int s = 0; s < series_files; ++s) {
        rt::TextFile f;
        f.open(series_name(s).c_str(), rt::TextFile::Mode::write);
        f.printf("Series %d\n", s + 1);
        for (int k = 0; k < 40; ++k)
            f.printf("%d %d %.2f\n", 1960 + k / 4, k % 4 + 1, 50.0 * (s + 1) + 2.5 * k - (k % 4) * 1.5);
        f.commit();
    }
}

// forecastnet's network: 5 inputs, 10 hidden nodes, 1 output.
void forecastnet_setup()
{
    initialize_ff_setup(&g_ff_setup);
    g_ff_setup.no_of_inputs = 5;
    g_ff_setup.no_of_hidden = 10;
    g_ff_setup.no_of_outputs = 1;
    g_ffin_tr_setup = ffin_training_rec{};
    initialize_ffin_training_rec(g_ff_setup, &g_ffin_tr_setup);
}

bool series_names_local(const ffin_training_rec& rec)
{
    for (const series_file_rec& s : rec.input_series)
        if (!fuzz::local_name(s.file_name, sizeof s.file_name))
            return false;
    for (const series_file_rec& s : rec.output_series)
        if (!fuzz::local_name(s.file_name, sizeof s.file_name))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    fuzz::write_file(file_name, data, size);
    write_series_files();
    fuzz::FuzzSession console;
    for (int k = 0; k < 4; ++k)
        console->ext(con::scan::pgdn);
    console->keys("\x1b");
    forecastnet_setup();
    quit_flag = response_quit;
    auto* app = new tffinsetapp;
    app->read_training_setup(file_name);
    app->training_setup();
    TSetApp::destroy(app);

    if (!series_names_local(g_ffin_tr_setup))
        return 0;
    ff_setup_rec setup = g_ff_setup;
    std::snprintf(setup.training_file_name, sizeof setup.training_file_name, "%s", training_name);
    std::snprintf(setup.test_file_name, sizeof setup.test_file_name, "%s", test_name);
    fuzz::create_and_check_series_files(setup, g_ffin_tr_setup);
    return 0;
}

// Records as Save Training Rec writes them: one series in and out, and
// three in, two out with look-ahead points.
void fuzz_write_seeds()
{
    forecastnet_setup();
    g_ffin_tr_setup.no_of_input_nodes = 1;
    g_ffin_tr_setup.no_of_output_nodes = 1;
    std::snprintf(g_ffin_tr_setup.input_series[0].file_name, file_name_size, "%s", series_name(0).c_str());
    std::snprintf(g_ffin_tr_setup.output_series[0].file_name, file_name_size, "%s", series_name(1).c_str());
    write_record(file_name, &g_ffin_tr_setup, sizeof g_ffin_tr_setup);
    fuzz::save_seed(file_name, "one_series");
    g_ffin_tr_setup.no_of_input_nodes = 3;
    g_ffin_tr_setup.no_of_output_nodes = 2;
    g_ffin_tr_setup.no_of_training_points = 24;
    g_ffin_tr_setup.no_of_test_points = 4;
    for (int k = 0; k < 3; ++k)
        std::snprintf(g_ffin_tr_setup.input_series[k].file_name, file_name_size, "%s", series_name(k).c_str());
    std::snprintf(g_ffin_tr_setup.output_series[1].file_name, file_name_size, "%s", series_name(2).c_str());
    write_record(file_name, &g_ffin_tr_setup, sizeof g_ffin_tr_setup);
    fuzz::save_seed(file_name, "three_series");
}
