// polenet's setup application: the network setup plus the broom setup as its data list.
#pragma once

#include "setupapp/ffsetapp.hpp"

// polenet's setup application: the network setup without its shuffle and
// data-file items, the broom setup as the data list, and menus without the
// training-record and data-file commands.
class tffbrmsetapp : public tffsetapp {
public:
    tffbrmsetapp();
    ~tffbrmsetapp() override;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect bounds);
    void data_file_setup() override;
};
