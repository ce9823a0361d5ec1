// The windowed setup application: its menus, commands and the codes it hands to main.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "setupapp/listdlg.hpp"
#include "tui/app.hpp"
#include "tui/menus.hpp"
#include "tui/statusline.hpp"

// Commands of the setup application.
constexpr uint16_t cmAbout = 200;
constexpr uint16_t cmSaveWeightsAs = 202;
constexpr uint16_t cmRunNetwork = 203;
constexpr uint16_t cmSetupSystem = 204;
constexpr uint16_t cmPrintSetup = 205;
constexpr uint16_t cmSaveSetupAs = 206;
constexpr uint16_t cmSaveSetup = 207;
constexpr uint16_t cmOpenSetup = 208;
constexpr uint16_t cmTrainNetwork = 209;
constexpr uint16_t cmCreateTrainingFile = 210;
constexpr uint16_t cmPrintTraining = 211;
constexpr uint16_t cmSetupTraining = 212;
constexpr uint16_t cmSaveTrainingAs = 213;
constexpr uint16_t cmSaveTraining = 214;
constexpr uint16_t cmOpenTraining = 215;
constexpr uint16_t cmSetupData = 216;
constexpr uint16_t cmEditDataFile = 217;
constexpr uint16_t cmNewData = 218;
constexpr uint16_t cmSpecialItem = 219;

// The code handed from the windowed application to main: 1 train, 5 run,
// 6 create the training file, 7 edit the data file, 8 new data file,
// 9 the special item, 10 quit.
using system_response = int16_t;
constexpr system_response response_train = 1;
constexpr system_response response_run = 5;
constexpr system_response response_create_training_file = 6;
constexpr system_response response_edit_data_file = 7;
constexpr system_response response_new_data = 8;
constexpr system_response response_special = 9;
constexpr system_response response_quit = 10;

// The code of the command that ended the application; 0 until the first.
extern system_response quit_flag;
// The program's title, for the About dialog and printouts.
constexpr int system_name_size = 65;
extern char system_name[system_name_size];
// Sets system_name, cut to fit.
void set_system_name(const char* name);

// The default menu set, rebuilt by every TSetApp::init_submenus.
extern TSubMenu* about_submenu;
extern TSubMenu* file_submenu;
extern TSubMenu* run_submenu;
extern TSubMenu* setup_submenu;
extern TSubMenu* train_submenu;
extern TSubMenu* data_submenu;
extern TSubMenu* special_submenu;
extern TMenuItem* about_item;
extern TMenuItem* save_wts_as_item;
extern TMenuItem* quit_item;
extern TMenuItem* run_item;
extern TMenuItem* open_setup_item;
extern TMenuItem* save_setup_item;
extern TMenuItem* save_setup_as_item;
extern TMenuItem* print_setup_item;
extern TMenuItem* setup_item;
extern TMenuItem* open_trn_item;
extern TMenuItem* save_trn_item;
extern TMenuItem* save_trn_as_item;
extern TMenuItem* print_trn_item;
extern TMenuItem* setup_trn_item;
extern TMenuItem* create_trn_item;
extern TMenuItem* train_item;
extern TMenuItem* data_setup_item;
extern TMenuItem* data_edit_item;
extern TMenuItem* new_data_item;
extern TMenuItem* special_item;

// Appends second behind the last item of first's chain.
TMenuItem& operator+(TMenuItem& first, TMenuItem& second);

// The windowed setup application the programs derive from. A derived class
// names its creators in its constructor (TProgInit is a virtual base), may
// relink the menus after TSetApp::init_submenus, and overrides the hooks of
// the records it owns. Menu entries made by init_submenus that a program
// unlinks are freed with the application all the same.
class TSetApp : public TApplication {
public:
    TSetApp();
    ~TSetApp() override;

    void handleEvent(TEvent& event) override;

    virtual void about_dialog();
    virtual void copy_wts_file(const char* source, const char* target);
    virtual void print_parameters(const char* title, tlist_box_data list);
    virtual void save_setup(char* file_name);
    virtual void read_setup(char* file_name);
    virtual void save_training_setup(char* file_name);
    virtual void read_training_setup(char* file_name);
    virtual void setup();
    virtual void training_setup();
    virtual void data_file_setup();

    static void init_submenus();
    static TMenuBar* initMenuBar(TRect bounds);
    // The one-row menu bar over the menu set that init_menus builds (a
    // program's init_submenus).
    static TMenuBar* menu_bar(TRect bounds, void (*init_menus)());
    static TStatusLine* initStatusLine(TRect bounds);
    // Frees the item lists and the application; the text screen is plain again.
    static void destroy(TSetApp* app);

    // Disables the items of setup_list with these 1-based numbers.
    void disable_setup_items(std::initializer_list<int16_t> numbers);

    tlist_box_data setup_list;
    tlist_box_data training_list;
    tlist_box_data data_list;

private:
    void end_with(system_response code);
    bool record_command(uint16_t command);
    void free_lists();
};
