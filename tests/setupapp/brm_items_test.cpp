#include <gtest/gtest.h>

#include "setupapp/brm_items.hpp"
#include "setupapp/dataitems.hpp"

namespace {

TEST(BroomSetup, ListItemsEditTheRecordInPlace)
{
    tbrm_setup_rec rec;
    initialize_brm_setup(&rec);
    TDataCollection list(10, 5);
    brm_setup_to_collection(&rec, &list);
    ASSERT_EQ(list.getCount(), 4);
    struct Case {
        const char* row;
        uint16_t width, decimals;
    };
    const Case cases[] = {
        {"Random Force:  5.00", 5, 2},
        {"System Force Incr:  3.00", 5, 2},
        {"User Force Incr:  5.00", 5, 2},
        {"Zero Theta Tolerance:  0.0500", 7, 4},
    };
    for (int i = 0; i < 4; ++i) {
        ttyped_data_obj* item = list.item(i);
        char row[81];
        item->get_display_str(row, 80);
        EXPECT_STREQ(row, cases[i].row);
        EXPECT_EQ(item->item_number, i + 1);
        EXPECT_EQ(item->type, float_type);
        EXPECT_EQ(item->width, cases[i].width);
        EXPECT_EQ(item->precision, cases[i].decimals);
        EXPECT_NE(item->has_limits, 0);
        EXPECT_EQ(item->min_value, 0.0f);
        EXPECT_EQ(item->max_value, 10.0f);
        EXPECT_NE(item->enabled, 0);
        EXPECT_STREQ(item->wildcard, "");
        EXPECT_NE(dynamic_cast<tcolor_data_obj*>(item), nullptr);
    }
    rec.user_force_incr = 7.25f;
    char row[81];
    list.item(2)->get_display_str(row, 80);
    EXPECT_STREQ(row, "User Force Incr:  7.25");
}

}  // namespace
