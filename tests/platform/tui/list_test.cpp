/*
 * Tests a list box with its scroll bar inside a dialog: keys, clicks, picks, and the keys it
 * leaves to the dialog. ListFixture builds the same list of 50 items each time, and PickingList
 * records picks so that they can be told apart from plain focus moves. Input is queued before the
 * fixture is built, then execute plays it and the tests compare focused, topItem, the bar and the
 * drawn rows. Ten rows are visible, so the largest topItem is 40.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/headless.hpp"
#include "screen.hpp"
#include "tui/tui.hpp"

namespace {

using Script = std::function<void(con::HeadlessBackend&)>;

// A list box that remembers what was picked.
class PickingList : public TListBox {
public:
    using TListBox::TListBox;
    // Only records the item; the inherited selectItem is not called.
    void selectItem(short item) override { picked.push_back(item); }
    std::vector<short> picked;
};

// A dialog at 0,0 with a 10-row list of 50 items at rows 2 to 11 and its
// scroll bar at column 30.
struct ListFixture {
    ListFixture()
    {
        for (int i = 0; i < 50; ++i)
            texts.push_back("Item " + std::to_string(i));
        // A second loop because push_back may move the strings in memory. The pointers are taken
        // only when all 50 are in place.
        for (std::string& t : texts)
            items.insert(t.data());
        bar = new TScrollBar(TRect(30, 2, 31, 12));
        list = new PickingList(TRect(2, 2, 30, 12), 1, bar);
        dialog.insert(bar);
        dialog.insert(list);
        list->newList(&items);
        list->select();
    }
    // Members are destroyed from the last to the first: the dialog goes before the items, and the
    // items before the strings they point into.
    std::vector<std::string> texts;
    TCollection items{50, 0};
    TDialog dialog{TRect(0, 0, 40, 14), "LIST"};
    TScrollBar* bar;
    PickingList* list;
};

TEST(ListViewer, NavigationKeys)
{
    using namespace con::scan;
    struct Case {
        const char* what;
        Script script;
        short focused, topItem;
    };
    // PgDn moves the focus by ten, from 0 to 10, and the list scrolls just enough to show it:
    // topItem 1 shows items 1 to 10. Eleven Downs reach item 11 with topItem 2 in the same way.
    // PgUp from 49 gives 39, which becomes the top row. End and Home stay within the visible rows,
    // while Ctrl-PgDn and Ctrl-PgUp go to the ends of the list.
    const Case cases[] = {
        {"Down x3", [](auto& in) { in.ext(down).ext(down).ext(down); }, 3, 0},
        {"Up at the top", [](auto& in) { in.ext(up); }, 0, 0},
        {"PgDn", [](auto& in) { in.ext(pgdn); }, 10, 1},
        {"PgDn x2", [](auto& in) { in.ext(pgdn).ext(pgdn); }, 20, 11},
        {"End: last visible", [](auto& in) { in.ext(end); }, 9, 0},
        {"Ctrl-PgDn: last", [](auto& in) { in.ext(ctrl_pgdn); }, 49, 40},
        {"Down past the end", [](auto& in) { in.ext(ctrl_pgdn).ext(down); }, 49, 40},
        {"Home: first visible", [](auto& in) { in.ext(ctrl_pgdn).ext(home); }, 40, 40},
        {"PgUp", [](auto& in) { in.ext(ctrl_pgdn).ext(pgup); }, 39, 39},
        {"Ctrl-PgUp: first", [](auto& in) { in.ext(ctrl_pgdn).ext(ctrl_pgup); }, 0, 0},
        {"Down scrolls at the bottom", [](auto& in) { for (int i = 0; i < 11; ++i) in.ext(down); }, 11, 2},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        s->keys("\x1b");
        ListFixture f;
        EXPECT_EQ(f.dialog.execute(), cmCancel) << c.what;
        EXPECT_EQ(f.list->focused, c.focused) << c.what;
        EXPECT_EQ(f.list->topItem, c.topItem) << c.what;
        EXPECT_EQ(f.bar->value, c.focused) << c.what;
        // The number is padded to three characters, which makes eight with "Item ".
        EXPECT_EQ(textAt(3, 2, 8), "Item " + std::to_string(c.topItem) + std::string(3 - std::to_string(c.topItem).size(), ' ')) << c.what;
        // Screen row of the focused item: for item 49 with topItem 40 it is 2 + 49 - 40 = 11.
        int row = 2 + c.focused - c.topItem;
        EXPECT_EQ(con::cell(5, row).attr, con::make_attr(con::white, con::green)) << c.what;
        // Moving the focus must not count as picking.
        EXPECT_TRUE(f.list->picked.empty()) << c.what;
    }
}

TEST(ListViewer, ScrollBarThumbFollowsTheFocus)
{
    struct Case {
        uint8_t key;
        int thumbRow;
    };
    // The arrows take rows 2 and 11, which leaves rows 3 to 10 for the thumb.
    for (const Case& c : {Case{con::scan::ctrl_pgup, 3}, Case{con::scan::ctrl_pgdn, 10}}) {
        con::HeadlessSession s;
        s->ext(c.key).keys("\x1b");
        ListFixture f;
        f.dialog.execute();
        EXPECT_EQ(con::cell(30, 2).ch, 0x1e);
        EXPECT_EQ(con::cell(30, 11).ch, 0x1f);
        EXPECT_EQ(con::cell(30, c.thumbRow).ch, 0xfe);
        // getPos counts from the top of the bar, which is on screen row 2.
        EXPECT_EQ(f.bar->getPos() + 2, c.thumbRow);
    }
}

TEST(ListViewer, ScrollBarClicksMoveTheList)
{
    con::HeadlessSession s;
    s->click(30, 11).click(30, 11).click(30, 8).keys("\x1b");  // down arrow twice, then the track below the thumb
    ListFixture f;
    f.dialog.execute();
    // Two arrow clicks move by one each and the track click by a page of ten: 1 + 1 + 10.
    EXPECT_EQ(f.list->focused, 12);
}

TEST(ListViewer, ClickFocusesDoubleClickAndSpacePick)
{
    struct Case {
        const char* what;
        Script script;
        short focused;
        std::vector<short> picked;
    };
    // Row 6 is four below the first list row, so it is item 4, or topItem plus the row offset once
    // scrolled. The double click follows a single one, and together they pick only once.
    const Case cases[] = {
        {"click", [](auto& in) { in.click(5, 6); }, 4, {}},
        {"click counts from topItem", [](auto& in) { in.ext(con::scan::ctrl_pgdn).click(5, 2); }, 40, {}},
        {"double click", [](auto& in) { in.click(5, 6).click(5, 6, true); }, 4, {4}},
        {"Space", [](auto& in) { in.ext(con::scan::down).keys(" "); }, 1, {1}},
    };
    for (const Case& c : cases) {
        con::HeadlessSession s;
        c.script(s.input());
        s->keys("\x1b");
        ListFixture f;
        f.dialog.execute();
        EXPECT_EQ(f.list->focused, c.focused) << c.what;
        EXPECT_EQ(f.list->picked, c.picked) << c.what;
    }
}

TEST(ListViewer, EnterAndEscReachTheDialog)
{
    con::HeadlessSession s;
    s->ext(con::scan::down).keys("\r");
    ListFixture f;
    f.dialog.insert(new TButton(TRect(32, 2, 39, 4), "O~K~", cmOK, bfDefault));
    // The list must have the focus here: Down has to move it to item 1, and Enter has to pass from
    // it to the default button.
    f.list->select();
    EXPECT_EQ(f.dialog.execute(), cmOK);
    EXPECT_EQ(f.list->focused, 1);
}

}  // namespace
