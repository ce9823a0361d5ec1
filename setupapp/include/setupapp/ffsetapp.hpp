// The network programs' setup application and the items of the network setup.
#pragma once
#include <cstdint>

#include "setup_records/ff_setup.hpp"
#include "setupapp/setapp.hpp"

// Positions (1-based) of the setup items the programs hide or watch.
extern int16_t set_shuffle;
extern int16_t set_in_weights_from_file;
extern int16_t set_test_file_name;
extern int16_t set_data_file_name;
extern int16_t set_new_data_file_name;
extern int16_t set_norm_in_min;
extern int16_t set_norm_out_min;

// Limits of the node counts, also for the programs' own lists of them.
constexpr float min_nodes = 1.0f;
constexpr float max_nodes = 1000.0f;

// Appends the 19 items over rec's fields to list.
void ff_setup_to_collection(ff_setup_rec* rec, TDataCollection* list);
// Edits the item; the normalisation ranges follow their minima.
void ff_setup_processing(tlist_box_data* d, int16_t item);

// The setup application of the network programs, over g_ff_setup. Shows the
// About dialog when built while quit_flag is still 0.
class tffsetapp : public TSetApp {
public:
    tffsetapp();
    ~tffsetapp() override = default;

    static TMenuBar* initMenuBar(TRect bounds);
    void setup() override;
    void save_setup(char* file_name) override;
    // Brings the record within the limits of the setup list.
    void read_setup(char* file_name) override;
};
