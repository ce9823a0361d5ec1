// latticemap's setup application: the lattice items, the choice of source and a Quit menu.
#pragma once
#include <cstdint>

#include "setupapp/setapp.hpp"

// latticemap's setup application: the 18 lattice items of slf_rec in its
// setup list, a menu bar that ends with Setup and a File menu of Quit alone.
// Shows the About dialog when built while quit_flag is still 0.
class tslfsetapp : public TSetApp {
public:
    tslfsetapp();
    ~tslfsetapp() override;

    void save_setup(char* file_name) override;
    void read_setup(char* file_name) override;
    void setup() override;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect r);
};

// The setup list's processing: the source item opens the choice between
// the uniform distribution and the Henon map; every other item its editor.
void dyn_sys_processing(tlist_box_data* d, int16_t item);
