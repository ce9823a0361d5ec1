#include "setupapp/setapp.hpp"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "console/console.hpp"
#include "setupapp/dialogs.hpp"
#include "setup_records/file_slots.hpp"
#include "tui/controls.hpp"
#include "tui/msgbox.hpp"
#include "tui/window.hpp"
#include "util/files.hpp"

system_response quit_flag = 0;
char system_name[system_name_size] = "";

void set_system_name(const char* name)
{
    // At most 64 characters are copied, and strncpy adds no NUL when the name fills them, hence
    // the explicit one.
    std::strncpy(system_name, name, system_name_size - 1);
    system_name[system_name_size - 1] = '\0';
}

// These pointers own nothing. They let a program relink entries after init_submenus, and are valid
// only while the application holding those entries lives.
TSubMenu* about_submenu = nullptr;
TSubMenu* file_submenu = nullptr;
TSubMenu* run_submenu = nullptr;
TSubMenu* setup_submenu = nullptr;
TSubMenu* train_submenu = nullptr;
TSubMenu* data_submenu = nullptr;
TSubMenu* special_submenu = nullptr;
TMenuItem* about_item = nullptr;
TMenuItem* save_wts_as_item = nullptr;
TMenuItem* quit_item = nullptr;
TMenuItem* run_item = nullptr;
TMenuItem* open_setup_item = nullptr;
TMenuItem* save_setup_item = nullptr;
TMenuItem* save_setup_as_item = nullptr;
TMenuItem* print_setup_item = nullptr;
TMenuItem* setup_item = nullptr;
TMenuItem* open_trn_item = nullptr;
TMenuItem* save_trn_item = nullptr;
TMenuItem* save_trn_as_item = nullptr;
TMenuItem* print_trn_item = nullptr;
TMenuItem* setup_trn_item = nullptr;
TMenuItem* create_trn_item = nullptr;
TMenuItem* train_item = nullptr;
TMenuItem* data_setup_item = nullptr;
TMenuItem* data_edit_item = nullptr;
TMenuItem* new_data_item = nullptr;
TMenuItem* special_item = nullptr;

namespace {

// The lists are created with a delta of 0, so this is the most items each can take.
constexpr int16_t list_capacity = 100;
constexpr int print_width = 80;

// Slots of ui_files that the commands use.
constexpr int setup_slot = 0;
// The numbers follow the order of the eight names in ff_setup_rec, which can stand behind
// ui_files; both must change together.
constexpr int training_setup_slot = 1;
constexpr int out_weights_slot = 3;
constexpr int training_file_slot = 4;
constexpr int data_file_slot = 6;
constexpr int new_data_file_slot = 7;

// Every menu entry that init_submenus made for the application being built.
// The menu bar frees the entries it reaches; the application frees the rest.
std::vector<TMenuItem*> made_entries;

// Returns the pointer with its own type, so a TSubMenu can be recorded and still be used as one.
template <typename Entry>
Entry* made(Entry* p)
{
    made_entries.push_back(p);
    return p;
}

// An entry takes its successor as an argument, which is why the menus are built from the last
// entry to the first.
TMenuItem* command(const char* name, uint16_t cmd, TMenuItem* next, uint16_t key = kbNoKey,
                   const char* key_label = nullptr)
{
    return made(new TMenuItem(name, cmd, key, hcNoContext, key_label, next));
}

TMenuItem& separator() { return *made(&newLine()); }

// deflt is the entry highlighted when the menu opens and must belong to the chain that starts at
// first. The submenu's own link to its neighbour is set later.
TSubMenu* submenu(const char* title, uint16_t key, TMenuItem* first, TMenuItem* deflt)
{
    TSubMenu* s = made(new TSubMenu(title, key));
    s->subMenu = new TMenu(*first, *deflt);
    return s;
}

void collect_reachable(TMenu* menu, std::unordered_set<TMenuItem*>& seen)
{
    // The insertion fails for an entry already seen, which ends the walk even if chains are shared
    // or form a ring.
    for (TMenuItem* p = menu ? menu->items : nullptr; p && seen.insert(p).second; p = p->next)
        collect_reachable(p->subMenu, seen);
}

// Frees the made entries that the menu bar does not reach, one by one:
// their links are cut first, since a menu frees the chain it holds.
void free_unlinked_entries(TMenuBar* bar)
{
    std::unordered_set<TMenuItem*> reachable;
    if (bar)
        collect_reachable(bar->menu, reachable);
    // The orphans are gathered before any is deleted, so the reachable set is never compared with
    // freed entries.
    std::vector<TMenuItem*> orphans;
    for (TMenuItem* p : made_entries)
        if (!reachable.count(p))
            orphans.push_back(p);
    // All links are cut before the first delete. If a program unlinks special_submenu, both it and
    // special_item are orphans; deleting the submenu with its chain intact would free
    // special_item, and the loop would then free it again.
    for (TMenuItem* p : orphans) {
        p->next = nullptr;
        if (p->subMenu)
            p->subMenu->items = p->subMenu->deflt = nullptr;
    }
    for (TMenuItem* p : orphans)
        delete p;
    made_entries.clear();
}

bool empty(const char* name) { return name[0] == '\0'; }

void error_box(const char* msg) { messageBox(msg, mfError | mfOKButton); }

// Asks for a name into target when it is empty; true when it holds one then.
bool name_or_ask(char* target, const char* wildcard, const char* title)
{
    if (empty(target))
        get_file_name_dlg(wildcard, title, target);
    return !empty(target);
}

// Asks for a new name; an empty one is refused in an error box.
bool ask_name(char* target, const char* wildcard, const char* title, const char* invalid)
{
    get_file_name_dlg(wildcard, title, target);
    if (empty(target))
        error_box(invalid);
    return !empty(target);
}

}  // namespace

// Returns the head of the chain, so separator() + *item yields the separator, ready to be passed
// as the next entry. second must not already be in first's chain, or the chain would become a
// ring.
TMenuItem& operator+(TMenuItem& first, TMenuItem& second)
{
    TMenuItem* p = &first;
    while (p->next)
        p = p->next;
    p->next = &second;
    return first;
}

// As TProgInit is a virtual base, these creators count only when TSetApp itself is the class being
// built; a derived class names its own.
TSetApp::TSetApp() : TProgInit(&TSetApp::initStatusLine, &TSetApp::initMenuBar, &TProgram::initDeskTop)
{
    // The base constructors have run by now, so the desktop exists and dialogs can be opened from
    // here on.
    desk_top = deskTop;
    // The lists start empty; a program fills those it needs.
    setup_list = {new TDataCollection(list_capacity, 0), 0, 0};
    training_list = {new TDataCollection(list_capacity, 0), 0, 0};
    data_list = {new TDataCollection(list_capacity, 0), 0, 0};
    con::set_cursor(con::CursorShape::hidden);
}

TSetApp::~TSetApp()
{
    free_lists();
    // This must happen while the menu bar still exists, because its entries decide what is left
    // over. The base destructors, which run afterwards, take care of the bar itself.
    free_unlinked_entries(menuBar);
    desk_top = nullptr;
}

void TSetApp::free_lists()
{
    for (tlist_box_data* list : {&setup_list, &training_list, &data_list}) {
        delete list->items;
        // Cleared so that a second call does nothing: destroy frees the lists and the destructor
        // then calls this again.
        list->items = nullptr;
    }
}

void TSetApp::destroy(TSetApp* app)
{
    app->free_lists();
    delete app;
    // The constructor hid the cursor; it comes back once the application is gone.
    con::set_cursor(con::CursorShape::normal);
}

void TSetApp::init_submenus()
{
    // A menu set left by an application that was never destroyed is not ours to free.
    made_entries.clear();

    // The submenus are made from right to left and linked at the end. Each command is also kept in
    // a global, so a program can reach it for relinking.
    special_item = command("~S~pecial Item", cmSpecialItem, nullptr);
    special_submenu = submenu("S~p~ecial", kbAltP, special_item, special_item);

    new_data_item = command("~N~ew Data", cmNewData, nullptr);
    data_edit_item = command("~E~dit Data File", cmEditDataFile, new_data_item);
    // The separator becomes the head of the rest, giving the order setup, line, edit, new data.
    data_setup_item = command("~S~etup Data...", cmSetupData, &(separator() + *data_edit_item));
    data_submenu = submenu("~D~ata", kbAltD, data_setup_item, data_setup_item);

    train_item = command("~T~rain Network", cmTrainNetwork, nullptr, kbCtrlF9, "Ctrl-F9");
    create_trn_item = command("~C~reate Training File", cmCreateTrainingFile, &(separator() + *train_item));
    setup_trn_item = command("~S~etup Training Rec...", cmSetupTraining, &(separator() + *create_trn_item));
    // From here the chain reads print, line, setup, line, create, line, train; the entries made
    // next are put in front of it.
    print_trn_item = command("~P~rint Training Rec", cmPrintTraining, &(separator() + *setup_trn_item));
    save_trn_as_item = command("S~a~ve Training Rec as...", cmSaveTrainingAs, print_trn_item);
    save_trn_item = command("Sa~v~e Training Rec", cmSaveTraining, save_trn_as_item);
    open_trn_item = command("~O~pen Training Rec...", cmOpenTraining, save_trn_item);
    train_submenu = submenu("~T~rain", kbAltT, open_trn_item, open_trn_item);

    setup_item = command("~S~etup System...", cmSetupSystem, nullptr, kbF3, "F3");
    print_setup_item = command("~P~rint Setup Rec", cmPrintSetup, &(separator() + *setup_item));
    save_setup_as_item = command("S~a~ve Setup Rec as...", cmSaveSetupAs, print_setup_item);
    save_setup_item = command("Sa~v~e Setup Rec", cmSaveSetup, save_setup_as_item);
    open_setup_item = command("~O~pen Setup Rec...", cmOpenSetup, save_setup_item);
    // The menu starts with the open entry but highlights the setup entry, its last one.
    setup_submenu = submenu("~S~etup", kbAltS, open_setup_item, setup_item);

    run_item = command("~R~un Network", cmRunNetwork, nullptr, kbCtrlF4, "Ctrl-F4");
    run_submenu = submenu("~R~un", kbAltR, run_item, run_item);

    quit_item = command("~Q~uit", cmQuit, nullptr, kbAltQ, "Alt-Q");
    save_wts_as_item = command("S~a~ve Weights as...", cmSaveWeightsAs, &(separator() + *quit_item));
    file_submenu = submenu("~F~ile", kbAltF, save_wts_as_item, quit_item);

    about_item = command("~A~bout...", cmAbout, nullptr);
    about_submenu = submenu("~\xf0~", kbAltA, about_item, about_item);

    // This sets the order on the menu bar. A program drops a submenu by linking past it; the
    // entries left out are freed with the application.
    about_submenu->next = file_submenu;
    file_submenu->next = run_submenu;
    run_submenu->next = setup_submenu;
    setup_submenu->next = train_submenu;
    train_submenu->next = data_submenu;
    data_submenu->next = special_submenu;
}

TMenuBar* TSetApp::initMenuBar(TRect bounds) { return menu_bar(bounds, &TSetApp::init_submenus); }

TMenuBar* TSetApp::menu_bar(TRect bounds, void (*init_menus)())
{
    // The bar takes only the top row of the area it is given.
    bounds.b.y = bounds.a.y + 1;
    init_menus();
    // The bar holds just what can be reached from about_submenu, so init_menus must have set it
    // and linked the others behind it.
    return new TMenuBar(bounds, new TMenu(*about_submenu));
}

void TSetApp::disable_setup_items(std::initializer_list<int16_t> numbers)
{
    // The numbers count from 1 and the collection from 0. A disabled item keeps its place and
    // number, but is left out of the list dialog and the printout.
    for (int16_t number : numbers)
        if (ttyped_data_obj* item = setup_list.items->item(number - 1))
            item->disable();
}

TStatusLine* TSetApp::initStatusLine(TRect bounds)
{
    // The status line takes only the bottom row.
    bounds.a.y = bounds.b.y - 1;
    // The one definition spans help contexts 0 to 0xFFFF, so the same keys are offered everywhere.
    return new TStatusLine(bounds, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-Q~ Quit", kbAltQ, cmQuit) +
                                       *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                       *new TStatusItem("~F3~ Setup System", kbF3, cmSetupSystem) +
                                       *new TStatusItem("~Ctrl-F9~ Train", kbCtrlF9, cmTrainNetwork) +
                                       *new TStatusItem("~Ctrl-F4~ Run", kbCtrlF4, cmRunNetwork));
}

void TSetApp::end_with(system_response code)
{
    // The modal loop ends with cmQuit whatever the reason, so the code must be stored separately
    // to tell the cases apart.
    quit_flag = code;
    endModal(cmQuit);
}

namespace {

// The setup record and the training record: save as, save and open, each
// with its file dialog, remembered slot and hooks.
struct record_commands {
    uint16_t save_as, save, open;
    const char* wildcard;
    const char* title;
    const char* invalid;
    int slot;
    void (TSetApp::*write)(char*);
    void (TSetApp::*read)(char*);
    void (TSetApp::*edit)();
};

const record_commands record_table[] = {
    {cmSaveSetupAs, cmSaveSetup, cmOpenSetup, "*.SET", "SETUP RECORD", "Invalid SETUP file name.", setup_slot,
     &TSetApp::save_setup, &TSetApp::read_setup, &TSetApp::setup},
    {cmSaveTrainingAs, cmSaveTraining, cmOpenTraining, "*.TRC", "TRAINING SETUP", "Invalid TRAINING SETUP file name.",
     training_setup_slot, &TSetApp::save_training_setup, &TSetApp::read_training_setup, &TSetApp::training_setup},
};

}  // namespace

bool TSetApp::record_command(uint16_t command)
{
    for (const record_commands& r : record_table) {
        char name[file_name_size] = "";
        if (command == r.save_as) {
            if (ask_name(name, r.wildcard, r.title, r.invalid)) {
                (this->*r.write)(name);
                std::strcpy(ui_files[r.slot], name);
            }
        } else if (command == r.save) {
            if (name_or_ask(ui_files[r.slot], r.wildcard, r.title))
                (this->*r.write)(ui_files[r.slot]);
            else
                error_box(r.invalid);
        } else if (command == r.open) {
            if (ask_name(name, r.wildcard, r.title, r.invalid)) {
                (this->*r.read)(name);
                (this->*r.edit)();
            }
        } else {
            continue;
        }
        return true;
    }
    return false;
}

void TSetApp::handleEvent(TEvent& event)
{
    TApplication::handleEvent(event);
    if (event.what != evCommand)
        return;
    if (record_command(event.message.command)) {
        clearEvent(event);
        return;
    }
    char name[file_name_size] = "";
    switch (event.message.command) {
    case cmAbout: about_dialog(); break;
    case cmSaveWeightsAs:
        if (ask_name(name, "*.WTS", "WEIGHTS FILE", "Invalid WEIGHTS file name."))
            copy_wts_file(ui_files[out_weights_slot], name);
        break;
    case cmRunNetwork: end_with(response_run); break;
    case cmSetupSystem: setup(); break;
    case cmPrintSetup: print_parameters(system_name, setup_list); break;
    case cmTrainNetwork: end_with(response_train); break;
    case cmCreateTrainingFile:
        if (name_or_ask(ui_files[training_file_slot], "*.TRN", "TRAINING FILE"))
            end_with(response_create_training_file);
        else
            error_box("Invalid TRAINING file name.");
        break;
    case cmPrintTraining: print_parameters("Training", training_list); break;
    case cmSetupTraining: training_setup(); break;
    case cmSetupData: data_file_setup(); break;
    case cmEditDataFile: {
        const bool have_data = name_or_ask(ui_files[data_file_slot], "*.DAT", "DATA FILE");
        const bool have_new = name_or_ask(ui_files[new_data_file_slot], "*.DAT", "NEW DATA FILE");
        if (have_data && have_new)
            end_with(response_edit_data_file);
        else
            error_box("Invalid DATA file name.");
        break;
    }
    case cmNewData:
        if (name_or_ask(ui_files[new_data_file_slot], "*.DAT", "NEW DATA FILE"))
            end_with(response_new_data);
        else
            error_box("Invalid DATA file name.");
        break;
    case cmSpecialItem: end_with(response_special); break;
    default: return;
    }
    clearEvent(event);
}

void TSetApp::about_dialog()
{
    // The frame is 58 - 22 = 36 columns wide, so the 16-column button starts at (36 - 16) / 2 =
    // 10.
    auto* d = new TDialog(TRect(22, 3, 58, 20), "ABOUT");
    insert_static_text(d, 2, "Learning Machines");
    insert_static_text(d, 3, "Workbench");
    insert_static_text(d, 5, "by");
    insert_static_text(d, 7, "the Workbench authors");
    insert_static_text(d, 9, "System Name:");
    insert_static_text(d, 11, system_name);
    d->insert(new TButton(TRect(10, 13, 26, 15), "O~K~ (Enter)", cmOK, bfDefault));
    desk_top->execView(d);
    delete d;
}

void TSetApp::copy_wts_file(const char* source, const char* target)
{
    // A result of -1 is reported as a problem with the source name, and any other nonzero result
    // as one with the target name.
    switch (fcopy(source, target)) {
    case 0: messageBox("Weights Saved", mfInformation | mfOKButton); break;
    case -1: error_box("Out Wts File Name not Valid"); break;
    default: error_box("New Wts File Name not Valid"); break;
    }
}

void TSetApp::print_parameters(const char* title, tlist_box_data list)
{
    con::Printer out;
    out.print("\n%s Parameters\n\n", title);
    for (int i = 0; i < list.items->getCount(); ++i) {
        ttyped_data_obj* p = list.items->item(i);
        if (!p->enabled)
            continue;
        char row[print_width + 1];
        p->get_display_str(row, print_width);
        out.print("%s\n", row);
    }
    if (!out.finish())
        messageBox(mfError | mfOKButton, "Problem writing file %s", con::printer_file);
}

// The hooks do nothing by default, so a program overrides only those for the records it has; the
// commands of the others are accepted without effect.
void TSetApp::save_setup(char*) {}
void TSetApp::read_setup(char*) {}
void TSetApp::save_training_setup(char*) {}
void TSetApp::read_training_setup(char*) {}
void TSetApp::setup() {}
void TSetApp::training_setup() {}
void TSetApp::data_file_setup() {}
