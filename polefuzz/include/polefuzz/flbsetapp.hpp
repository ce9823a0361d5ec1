// polefuzz's setup application: the broom setup items and a File menu of Quit alone.
#pragma once

#include "setupapp/setapp.hpp"

// polefuzz's setup application: the four broom items of g_brm_setup in its
// setup list (the fourth relabelled "Zero Force Threshold"), a menu bar
// without the Train and Data menus and a File menu of Quit alone. Shows the
// About dialog when built while quit_flag is still 0.
class tflbsetapp : public TSetApp {
public:
    tflbsetapp();
    ~tflbsetapp() override;

    void save_setup(char* file_name) override;
    void read_setup(char* file_name) override;
    void setup() override;

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect r);
};
