// orbitnet's setup application: the network setup plus the dynamical-system items.
#pragma once
#include <cstdint>

#include "orbitnet/dynamsys.hpp"
#include "setupapp/ffsetapp.hpp"

// Item number of "Dynam System" in the dynamical-system list.
extern int set_dynam_system;

// Appends the 17 dynamical-system items over rec's fields to list.
void dyn_setup_to_collection(dyn_setup_rec* rec, TDataCollection* list);
// Edits the item; the map choice also shows the selected map's parameters
// and hides the other's.
void dyn_sys_processing(tlist_box_data* d, int16_t item);

// orbitnet's setup application over g_ff_setup and g_dyn_setup.
class tdynsetapp : public tffsetapp {
public:
    tdynsetapp();
    ~tdynsetapp() override = default;

    void save_training_setup(char* file_name) override;
    void read_training_setup(char* file_name) override;
    void training_setup() override;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect bounds);
};
