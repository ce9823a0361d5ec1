// glyphnet's setup application: the network's training items and the pattern geometry.
#pragma once
#include <cstdint>

#include "glyphnet/patterns.hpp"
#include "setupapp/ffsetapp.hpp"

// Appends the TRAINING PARAMETERS items over rec's fields to list.
void training_data_to_collection(ff_setup_rec* rec, TDataCollection* list);
// Appends the DATA PARAMETERS items over setup's names and pattern's
// geometry to list.
void pattern_data_to_collection(ff_setup_rec* setup, pattern_display_rec* pattern, TDataCollection* list);
// Edits the item, then makes g_pattern_data's size follow its rows and
// columns.
void special_processing(tlist_box_data* d, int16_t item);

// glyphnet's setup application over g_ff_setup and g_pattern_data.
class tffprsetapp : public tffsetapp {
public:
    tffprsetapp();
    ~tffprsetapp() override = default;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect bounds);
    void training_setup() override;
    void data_file_setup() override;
};
