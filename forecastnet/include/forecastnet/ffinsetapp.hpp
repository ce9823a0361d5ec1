// forecastnet's setup application: the network setup plus the series of the training record.
#pragma once
#include <cstdint>

#include "forecastnet/ffin_training.hpp"
#include "setupapp/ffsetapp.hpp"

// Item numbers (1-based) of the first and last series item of the input
// and of the output series in the training list.
extern int16_t set_input_nodes_start;
extern int16_t set_input_nodes_end;
extern int16_t set_output_nodes_start;
extern int16_t set_output_nodes_end;

constexpr int series_label_size = 25;
extern char input_files[max_input_series][series_label_size];
extern char output_files[max_output_series][series_label_size];

// Appends the 51 TRAINING PARAMETERS items over setup's file names and
// rec's fields to list.
void training_rec_to_collection(ff_setup_rec* setup, ffin_training_rec* rec, TDataCollection* list);
// Lists only the series items of rec's active series.
void reset_tr_setup_enable(ffin_training_rec rec, tlist_box_data list);
// Edits the item, then shows the series that the counts now make active.
void tr_setup_processing(tlist_box_data* d, int16_t item);

// forecastnet's setup application over g_ff_setup and g_ffin_tr_setup.
class tffinsetapp : public tffsetapp {
public:
    tffinsetapp();
    ~tffinsetapp() override = default;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect bounds);
    void save_training_setup(char* file_name) override;
    void read_training_setup(char* file_name) override;
    void training_setup() override;
};
