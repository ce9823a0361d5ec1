/*
 * Fills a series setup record with defaults, taking the node counts from the network setup, and
 * terminates the file name fields of its series.
 */
#include "forecastnet/ffin_training.hpp"

#include "setupapp/records.hpp"

ffin_training_rec g_ffin_tr_setup;

namespace {

constexpr int16_t default_training_points = 20;
constexpr int16_t default_start_year = 1962;

void set_series(series_file_rec* s, int16_t qtr)
{
    s->file_name[0] = '\0';
    s->start_year = default_start_year;
    s->start_qtr = qtr;
}

}  // namespace

void initialize_ffin_training_rec(ff_setup_rec setup, ffin_training_rec* rec)
{
    rec->no_of_training_points = default_training_points;
    rec->no_of_input_nodes = setup.no_of_inputs;
    rec->no_of_output_nodes = setup.no_of_outputs;
    for (series_file_rec& s : rec->input_series)
        set_series(&s, 1);
    for (series_file_rec& s : rec->output_series)
        set_series(&s, 2);
}

// Goes over the whole arrays rather than the active series, so it needs no valid node counts and
// can run before they are checked.
void terminate_series_names(ffin_training_rec* rec)
{
    for (series_file_rec& s : rec->input_series)
        end_name_field(s.file_name, sizeof s.file_name);
    for (series_file_rec& s : rec->output_series)
        end_name_field(s.file_name, sizeof s.file_name);
}
