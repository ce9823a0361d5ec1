/*
 * Builds, runs and deletes the modal dialogs that edit setup values. The radio and check box
 * dialogs share run_cluster_dialog, which lays a cluster over a tcluster_dialog, and
 * boolean_dialog is a radio dialog with two choices. numeric_dialog repeats until its entry is
 * valid or cancelled. The radio, check box and number dialogs write the caller's value only on OK.
 */
#include "setupapp/dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup_records/file_slots.hpp"
#include "tui/controls.hpp"
#include "tui/filedialog.hpp"
#include "tui/msgbox.hpp"

// Every dialog here is executed through this pointer, so it must be set before the first one
// opens.
TDeskTop* desk_top = nullptr;

namespace {

constexpr int min_dialog_width = 40;
constexpr int max_dialog_height = 21;
constexpr int file_history_id = 100;

// The buttons end at column 35, inside the minimum dialog width of 40.
void insert_ok_cancel(TDialog* d, int row)
{
    d->insert(new TButton(TRect(2, row, 17, row + 2), "O~K~ (Enter)", cmOK, bfDefault));
    d->insert(new TButton(TRect(20, row, 35, row + 2), "Cancel (Esc)", cmCancel, bfNormal));
}

// Runs a choice dialog over a cluster of the given class; the cluster's
// value on OK, or nothing.
template <typename Cluster>
bool run_cluster_dialog(const char* title, const char* label, const void* strings, int n, int stride,
                        uint16_t& value)
{
    auto* d = new tcluster_dialog(title, label, strings, n, stride);
    int w = d->size.x;
    // The constructor clamped only its own copy of n; the cluster's height must match the items it
    // made. Three choices take rows 4 to 6, and the buttons start at row 8.
    n = std::clamp(n, 0, max_choices);
    // The cluster takes over the item chain. Without the release, the dialog's destructor would
    // delete the items a second time.
    auto* cluster = new Cluster(TRect(2, 4, w - 2, n + 4), d->release_items());
    d->insert(cluster);
    std::string text = std::string("~S~elect ") + label + ":";
    d->insert(new TLabel(TRect(2, 2, w - 2, 3), text.c_str(), cluster));
    cluster->select();
    // The preset must be in place before the dialog runs, and the result must be read before the
    // delete, which destroys the inserted cluster too.
    cluster->setData(&value);
    bool confirmed = desk_top->execView(d) == cmOK;
    if (confirmed)
        cluster->getData(&value);
    delete d;
    return confirmed;
}

template <typename T>
void store(void* p, T v)
{
    // Copies bytes because p may be misaligned for T.
    std::memcpy(p, &v, sizeof v);
}

// The field's value as the entry starts with.
std::string numeric_text(int width, int precision, tdata_type type, const void* data)
{
    char text[value_str_size];
    if (type == float_type) {
        float v;
        std::memcpy(&v, data, sizeof v);
        std::snprintf(text, sizeof text, "%*.*f", width, precision, double{v});
    } else {
        int16_t v;
        std::memcpy(&v, data, sizeof v);
        std::snprintf(text, sizeof text, "%*d", width, int{v});
    }
    return text;
}

void store_number(double v, tdata_type type, void* data)
{
    if (type == float_type) {
        store(data, static_cast<float>(v));
        return;
    }
    // Toward zero, then the low 16 bits, without an overflowing conversion.
    double bits = std::fmod(std::trunc(v), 65536.0);
    // fmod keeps the sign, so -3.7 arrives as -3 and becomes 65533, the same 16 bits as the
    // int16_t -3.
    if (bits < 0)
        bits += 65536.0;
    store(data, static_cast<uint16_t>(bits));
}

}  // namespace

// Centres a dialog for n choices around column 40 and row 11, wide enough for the longest of three
// text lengths plus its margin. For n = 3 and lengths 13, 10 and 12 the width is the minimum 40
// and the height 12, giving columns 20 to 60 and rows 5 to 17.
TRect the_rect(int n, int a, int b, int c)
{
    int w = std::max({a + 8, b + 4, c + 12, min_dialog_width});
    int h = std::min(c > 0 ? n + 9 : n + 7, max_dialog_height);
    int left = 40 - w / 2;
    int top = 11 - h / 2;
    return TRect(left, top, left + w, top + h);
}

void insert_static_text(TDialog* dialog, int row, const char* text)
{
    // The extra column makes up for the halving: 11 characters get 12 columns.
    int half = static_cast<int>(std::strlen(text)) / 2 + 1;
    int centre = dialog->size.x / 2;
    dialog->insert(new TStaticText(TRect(centre - half, row, centre + half, row + 1), text));
}

// The pointers lead into base, which must outlive them. Entries from n on are left untouched.
void get_tpstring_array(const void* base, int n, int stride, const char* (&strings)[max_choices])
{
    n = std::clamp(n, 0, max_choices);
    for (int i = 0; i < n; ++i)
        strings[i] = static_cast<const char*>(base) + i * stride;
}

tcluster_dialog::tcluster_dialog(const char* title, const char* label, const void* block, int n, int stride)
    : TDialog(the_rect(n, stride, static_cast<int>(std::strlen(title)), static_cast<int>(std::strlen(label))), title)
{
    n = std::clamp(n, 0, max_choices);
    get_tpstring_array(block, n, stride, strings);
    // Built from the last to the first, since each item needs its successor; items[0] then heads
    // the whole chain.
    for (int i = n - 1; i >= 0; --i)
        items[i] = new TSItem(strings[i], i + 1 < n ? items[i + 1] : nullptr);
    insert_ok_cancel(this, n + 5);
}

// Frees the chain only if it was never released; after release_items, items[0] is null and the
// loop does nothing.
tcluster_dialog::~tcluster_dialog()
{
    for (TSItem* p = items[0]; p;) {
        TSItem* next = p->next;
        delete p;
        p = next;
    }
}

TSItem* tcluster_dialog::release_items()
{
    TSItem* first = items[0];
    // Every entry points into the chain handed over, so all are cleared, not just the head.
    std::fill(std::begin(items), std::end(items), nullptr);
    return first;
}

// *value counts from 1 while the cluster counts from 0: a 3 goes in as 2 and comes back as 3.
void radio_dialog(const char* title, const char* label, const void* strings, int n, int stride,
                  unsigned short* value)
{
    // A preset outside the choices marks the first; Cancel still keeps *value.
    uint16_t chosen = *value >= 1 && *value <= n ? static_cast<uint16_t>(*value - 1) : 0;
    if (run_cluster_dialog<TRadioButtons>(title, label, strings, n, stride, chosen))
        *value = static_cast<unsigned short>(chosen + 1);
}

void check_box_dialog(const char* title, const char* label, const void* strings, int n, int stride,
                      unsigned short* value)
{
    // A bit mask with one bit per box, so it needs no shift by one as radio choices do.
    uint16_t marks = *value;
    if (run_cluster_dialog<TCheckBoxes>(title, label, strings, n, stride, marks))
        *value = marks;
}

void boolean_dialog(const char* name, boolean& value)
{
    static constexpr char yes_no[2][6] = {"~Y~es", "~N~o"};
    // Yes is choice 1 and No choice 2. Cancel keeps the choice, but any nonzero value still comes
    // back as 1.
    unsigned short choice = value != 0 ? 1 : 2;
    radio_dialog(name, name, yes_no, 2, sizeof yes_no[0], &choice);
    value = choice == 1 ? 1 : 0;
}

tnum_inputline::tnum_inputline(const TRect& bounds, int max_length) : TInputLine(bounds, max_length) {}

// Filters characters, not their order: "--" can be typed and is turned down later by
// numeric_dialog.
void tnum_inputline::handleEvent(TEvent& event)
{
    if (event.what == evKeyDown) {
        uint8_t ch = event.keyDown.charScan.charCode;
        bool number_char = ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
        bool edit_key = false;
        // Compared by key code, since keys such as the arrows carry no character.
        for (uint16_t k : {kbEsc, kbBack, kbTab, kbEnter, kbHome, kbLeft, kbRight, kbEnd, kbDel})
            edit_key = edit_key || event.keyDown.keyCode == k;
        if (!number_char && !edit_key) {
            // Alt with a letter is the dialog's hot key (OK, the label).
            if (ch != 0 || getAltChar(event.keyDown.keyCode) == 0)
                clearEvent(event);
            // The input line never sees the key. An Alt letter returns uncleared, so the dialog
            // can still act on it.
            return;
        }
    }
    TInputLine::handleEvent(event);
}

void numeric_dialog(const char* title, int width, int precision, boolean has_limits, float min_value,
                    float max_value, tdata_type type, void* data)
{
    // Each pass builds a new dialog from the stored value, so a rejected entry is not shown again.
    for (;;) {
        // Half the dialog's width: a field of width 5 gives 20, columns 20 to 60, and a width of
        // 20 gives 28.
        int d = std::max(width + 8, 20);
        auto* dlg = new TDialog(TRect(40 - d, 7, 40 + d, 18), title);
        int h = width / 2 + 1;
        auto* line = new tnum_inputline(TRect(19 - h, 4, 21 + h, 5), width + 1);
        dlg->insert(line);
        std::string label = std::string("~E~nter ") + title + ":";
        dlg->insert(new TLabel(TRect(2, 2, 33, 3), label.c_str(), line));
        int button_row = 6;
        if (has_limits) {
            char limits[2 * value_str_size];
            std::snprintf(limits, sizeof limits, "(Min: %*.*f, Max: %*.*f)", precision + 2, precision,
                          double{min_value}, width, precision, double{max_value});
            dlg->insert(new TStaticText(TRect(11 - width, 6, width + 29, 7), limits));
            // The limits line occupies row 6, so the buttons move down.
            button_row = 8;
        }
        insert_ok_cancel(dlg, button_row);
        std::string start = numeric_text(width, precision, type, data);
        line->setData(start.data());
        line->select();
        uint16_t result = desk_top->execView(dlg);
        // Copied before the delete, which destroys the input line with its text.
        std::string entry = line->data;
        delete dlg;
        if (result != cmOK)
            return;
        char* end = nullptr;
        // Skips the blanks that pad the starting text. An entry without a number, or an empty one,
        // leaves end at its start.
        double v = std::strtod(entry.c_str(), &end);
        // A field read from a foreign file may show "nan" or "inf".
        if (end == entry.c_str() || !std::isfinite(v)) {
            messageBox("Invalid Numeric", mfError | mfOKButton);
            continue;
        }
        // Both limits are allowed values: 10 passes a maximum of 10.
        if (has_limits && (v < double{min_value} || v > double{max_value})) {
            messageBox("Value out of range.", mfError | mfOKButton);
            continue;
        }
        store_number(v, type, data);
        return;
    }
}

// target must have room for file_name_size bytes.
void get_file_name_dlg(const char* wildcard, const char* title, char* target)
{
    auto* d = new TFileDialog(wildcard, title, "~N~ame", fdOKButton, file_history_id);
    // A name that does not fit leaves the target as a cancel does.
    bool too_long = desk_top->execView(d) != cmCancel && !d->getFileName(target, file_name_size);
    // The dialog is gone before the message box opens.
    delete d;
    if (too_long)
        messageBox(mfError | mfOKButton,
                   "File name too long: more than %d characters, even relative to the current directory.",
                   file_name_size - 1);
}
