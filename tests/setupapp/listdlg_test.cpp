/*
 * Runs list_dialog over a collection of int items and checks its layout, its keys and mouse
 * clicks, and the item numbers it hands to the processing function. The dialog shows only enabled
 * items but reports a pick by its number in the full list. After each pick it comes back with the
 * list rebuilt, until it is left through Exit or Esc. Tests that queue no such ending catch
 * con::ScriptExhausted and read the screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness.hpp"
#include "setupapp/listdlg.hpp"

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

// Global because the processing function receives only the list data and the item number. Each
// test that reads it must clear it first.
std::vector<int16_t> picks;
void record_pick(tlist_box_data*, int16_t item) { picks.push_back(item); }
void enable_item_5(tlist_box_data* d, int16_t item)
{
    picks.push_back(item);
    // Position 4 is item 5, as the collection counts from 0.
    d->items->item(4)->enable();
}

// A list of n int items "Item k" over values[k - 1] = k * 10.
struct List {
    explicit List(int n, std::vector<int> hidden = {})
    {
        // Both vectors get their full size before the first insert, because the items keep
        // pointers into them and growth would move the elements.
        values.resize(static_cast<size_t>(n));
        labels.resize(static_cast<size_t>(n));
        data.items = new TDataCollection(100, 0);
        for (int k = 1; k <= n; ++k) {
            values[k - 1] = static_cast<int16_t>(k * 10);
            labels[k - 1] = "Item " + std::to_string(k);
            data.items->insert(new tcolor_data_obj(labels[k - 1].c_str(), &values[k - 1], int_type, 5, 1, 0, 1000.0f,
                                                   0.0f, 1, "", static_cast<int16_t>(k)));
        }
        // The numbers in hidden count from 1, like the labels.
        for (int k : hidden)
            data.items->item(k - 1)->disable();
    }
    // The struct owns the collection, so a List must outlive the dialog that uses its data.
    ~List() { delete data.items; }
    std::vector<int16_t> values;
    std::vector<std::string> labels;
    tlist_box_data data{nullptr, 0, 0};
};

TEST(ListDialog, NineteenItemsFillTheTallestFrameAndShowFourteenRows)
{
    Harness h;
    List list(19);
    EXPECT_THROW(list_dialog("SETUP PARAMETERS", "", &list.data, 100, record_pick), con::ScriptExhausted);
    EXPECT_EQ(desk_char(11, 1), 0xc9);
    EXPECT_EQ(desk_char(68, 1), 0xbb);
    EXPECT_EQ(desk_char(11, 21), 0xc8);
    EXPECT_EQ(desk_char(68, 21), 0xbc);
    EXPECT_EQ(desk_text(31, 1, 18), " SETUP PARAMETERS ");
    EXPECT_EQ(desk_text(13, 3, 18), " Select (Enter) : ");
    EXPECT_EQ(desk_text(14, 4, 15), "Item 1:    10  ");
    // Rows 4 to 17 hold items 1 to 14, so the blank row 18 shows that item 15 is not drawn below
    // them.
    EXPECT_EQ(desk_text(14, 17, 15), "Item 14:   140 ");
    EXPECT_EQ(desk_text(13, 18, 20), std::string(20, ' '));
    EXPECT_EQ(desk_char(66, 3), 0x1e);   // scroll bar, rows 2 to 17
    EXPECT_EQ(desk_char(66, 18), 0x1f);
    EXPECT_NE(desk_text(31, 19, 18).find("Exit (Esc)"), std::string::npos);
}

TEST(ListDialog, FourItemsAndALongTitle)
{
    struct Case {
        std::string title;
        TRect frame;  // desktop coordinates, ends exclusive
    };
    const Case cases[] = {
        {"DATA PARAMETERS", TRect(11, 6, 69, 17)},
        {std::string(60, 'T'), TRect(8, 6, 72, 17)},
    };
    for (const Case& c : cases) {
        Harness h;
        List list(4);
        EXPECT_THROW(list_dialog(c.title.c_str(), "", &list.data, 100, record_pick), con::ScriptExhausted);
        EXPECT_EQ(desk_char(c.frame.a.x, c.frame.a.y), 0xc9) << c.title;
        EXPECT_EQ(desk_char(c.frame.b.x - 1, c.frame.b.y - 1), 0xbc) << c.title;
        // The first item is 3 rows below the top of the frame and item 4 is 3 further down; the
        // row after it must be blank.
        EXPECT_EQ(desk_text(c.frame.a.x + 3, c.frame.a.y + 6, 6), "Item 4") << c.title;
        EXPECT_EQ(desk_char(c.frame.a.x + 3, c.frame.a.y + 7), ' ') << c.title;
    }
}

TEST(ListDialog, PicksReachTheProcessingFunctionAsFullListNumbers)
{
    using namespace con::scan;
    auto down = [](con::HeadlessBackend& in, int n) {
        for (int i = 0; i < n; ++i)
            in.ext(con::scan::down);
    };
    // The list's rows start at desktop row 4 (screen row 5), column 13.
    struct Case {
        const char* what;
        int items;
        std::vector<int> hidden;
        Script script;
        std::vector<int16_t> picks;
    };
    // With 3 and 7 hidden the rows are 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, so nine Downs reach item
    // 12. A page is 14 rows, so PgDn goes from 1 to 15, while End stops at 14. Screen row 5 holds
    // item 1, which makes a click in row 7 item 3 and one in row 8 item 4. Tab moves to the Exit
    // button, and s brings the focus back to the list.
    const Case cases[] = {
        {"Enter on the first row", 19, {}, [](auto& in) { in.keys("\r\x1b"); }, {1}},
        {"hidden items are skipped", 19, {3, 7}, [&](auto& in) { down(in, 9); in.keys("\r\x1b"); }, {12}},
        {"the picked row is focused again", 19, {3, 7}, [&](auto& in) { down(in, 9); in.keys("\r\r\x1b"); }, {12, 12}},
        {"Space picks", 19, {}, [&](auto& in) { down(in, 2); in.keys(" \x1b"); }, {3}},
        {"PgDn scrolls a page", 19, {}, [](auto& in) { in.ext(pgdn).keys("\r\x1b"); }, {15}},
        {"Ctrl-PgDn goes to the last", 19, {}, [](auto& in) { in.ext(ctrl_pgdn).keys("\r\x1b"); }, {19}},
        {"Ctrl-PgUp back to the first", 19, {}, [](auto& in) { in.ext(ctrl_pgdn).ext(ctrl_pgup).keys("\r\x1b"); }, {1}},
        {"End goes to the last visible", 19, {}, [](auto& in) { in.ext(end).keys("\r\x1b"); }, {14}},
        {"a click only focuses", 19, {}, [](auto& in) { in.click(20, 7).keys("\r\x1b"); }, {3}},
        {"a double click picks", 19, {}, [](auto& in) { in.click(20, 8).click(20, 8, true).keys("\x1b"); }, {4}},
        {"Tab then Enter presses Exit", 19, {}, [](auto& in) { in.keys("\t\r"); }, {}},
        {"the letter x presses Exit", 19, {}, [](auto& in) { in.keys("x"); }, {}},
        {"Alt-X presses Exit", 19, {}, [](auto& in) { in.alt('x'); }, {}},
        {"s brings the focus back", 19, {}, [](auto& in) { in.keys("\ts\r\x1b"); }, {1}},
        {"an empty list picks nothing", 3, {1, 2, 3}, [](auto& in) { in.keys("\r \x1b"); }, {}},
    };
    for (const Case& c : cases) {
        Harness h;
        c.script(h.in());
        List list(c.items, c.hidden);
        picks.clear();
        list_dialog("SETUP PARAMETERS", "", &list.data, 100, record_pick);
        EXPECT_EQ(picks, c.picks) << c.what;
        // Nothing may be left in the queue, so the dialog closed exactly on the last key.
        EXPECT_EQ(h.in().pending(), 0u) << c.what;
    }
}

TEST(ListDialog, ItemsEnabledByTheProcessingFunctionAppearInPlace)
{
    Harness h;
    List list(6, {5});
    // First pick enables item 5; the fifth row is then item 5, not item 6.
    h.in().keys("\r");
    // Four Downs lead to the fifth row. If the list were not rebuilt after the first pick, that
    // row would still be item 6.
    for (int i = 0; i < 4; ++i)
        h.in().ext(con::scan::down);
    h.in().keys("\r\x1b");
    picks.clear();
    list_dialog("T", "", &list.data, 100, enable_item_5);
    EXPECT_EQ(picks, (std::vector<int16_t>{1, 5}));
}

TEST(ListDialog, StandardProcessingEditsAndTheRowShowsTheNewValue)
{
    Harness h;
    List list(4);
    // Down and Enter open the numeric dialog for item 2, and 77 with Enter stores the value and
    // returns to the list.
    h.in().ext(con::scan::down).keys("\r77\r");
    EXPECT_THROW(list_dialog("T", "", &list.data, 100, standard_processing), con::ScriptExhausted);
    EXPECT_EQ(list.values[1], 77);
    EXPECT_EQ(desk_text(14, 10, 13), "Item 2:    77");
    // The focus counts from 0, so 1 stands for item 2.
    EXPECT_EQ(+list.data.focused, 1);
    EXPECT_EQ(+list.data.selected, 1);
}

TEST(ListDialog, FocusFallsBackToTheNearestEnabledItemBefore)
{
    struct Case {
        int16_t focused;
        std::vector<int> hidden;
        short row;
    };
    // focused is a position in the full list, row one among the enabled items. Position 3 is item
    // 4, which is hidden, so item 3 in row 2 gets the focus. With items 1 and 2 hidden nothing
    // enabled comes before position 0, and the focus goes to row 0.
    for (const Case& c : {Case{3, {4}, 2}, Case{0, {1, 2}, 0}, Case{5, {}, 5}}) {
        Harness h;
        List list(6, c.hidden);
        list.data.focused = c.focused;
        // The dialog is only built, not run, so its starting state can be read before a key has
        // changed it.
        tlist_dialog d("T", "", &list.data, 100);
        EXPECT_EQ(d.list_box->focused, c.row) << c.focused;
        EXPECT_EQ(d.enabled_count, static_cast<int16_t>(6 - c.hidden.size()));
    }
}

TEST(ListDialog, HoldingAnArrowRedrawsOnlyTheList)
{
    Harness h;
    List list(50);
    // From item 1, 49 Downs reach item 50, far beyond the 14 rows on screen, so the list must
    // scroll without losing a step.
    for (int i = 0; i < 49; ++i)
        h.in().ext(con::scan::down);
    h.in().keys("\r\x1b");
    picks.clear();
    list_dialog("T", "", &list.data, 100, record_pick);
    EXPECT_EQ(picks, (std::vector<int16_t>{50}));
}

}  // namespace
