// The editors' dialogs: choices, check boxes, yes or no, numbers and file names.
#pragma once
#include <cstdint>

#include "setupapp/dataitems.hpp"
#include "tui/app.hpp"
#include "tui/cluster.hpp"
#include "tui/inputline.hpp"
#include "tui/window.hpp"

// The desktop of the running setup application; every modal dialog of the
// framework runs on it.
extern TDeskTop* desk_top;

constexpr int max_choices = 16;

// Frame of a dialog with n rows of content, a content width a, a title of
// length b and a label of length c, centred on the desktop.
TRect the_rect(int n, int a, int b, int c);
// One line of text centred in the dialog at the given row.
void insert_static_text(TDialog* dialog, int row, const char* text);
// Points strings[i] at base + i * stride for the n entries of a block.
void get_tpstring_array(const void* base, int n, int stride, const char* (&strings)[max_choices]);

// A dialog over a block of at most 16 fixed-width choice texts, with OK and
// Cancel buttons below the choices.
class tcluster_dialog : public TDialog {
public:
    tcluster_dialog(const char* title, const char* label, const void* strings, int n, int stride);
    ~tcluster_dialog() override;
    // Hands the chain of items to the cluster that shows them.
    TSItem* release_items();

    TSItem* items[max_choices] = {};
    const char* strings[max_choices] = {};
};

// *value is the 1-based choice: the preset, and the result when confirmed.
void radio_dialog(const char* title, const char* label, const void* strings, int n, int stride,
                  unsigned short* value);
// *value is a bit mask, bit i for choice i.
void check_box_dialog(const char* title, const char* label, const void* strings, int n, int stride,
                      unsigned short* value);
// Leaves value exactly 1 or 0, also when cancelled.
void boolean_dialog(const char* name, boolean& value);

// An input line that takes only what a number is typed with.
class tnum_inputline : public TInputLine {
public:
    tnum_inputline(const TRect& bounds, int max_length);
    void handleEvent(TEvent& event) override;
};

// Asks until a valid number within the limits is confirmed, then stores it
// in the field at data of the given kind (0 to 3); Cancel changes nothing.
void numeric_dialog(const char* title, int width, int precision, boolean has_limits, float min_value,
                    float max_value, tdata_type type, void* data);
// Writes the chosen full path into target (65 bytes) unless cancelled; a
// path longer than 64 characters goes in relative to the current directory,
// and when that is too long as well an error box says so and target stays.
void get_file_name_dlg(const char* wildcard, const char* title, char* target);
