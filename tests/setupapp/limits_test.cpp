/*
 * Checks how clamp_to_limits corrects numbers that a record holds outside the limits of its items.
 * Each case stores one value in a raw field with put, lays a single item over it, clamps the list
 * and reads the field back with get. Both helpers pick the field's width and sign from the item's
 * type, and they work in double, which holds every float and 16-bit value exactly, so the results
 * can be compared for equality.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "setupapp/dataitems.hpp"
#include "setupapp/limits.hpp"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Stores v in the field as the item's kind holds it, and reads it back.
void put(void* field, tdata_type type, double v)
{
    // memcpy instead of a cast pointer, because the field may be misaligned. Types other than
    // float and the two unsigned ones are stored as int16_t, including colours and booleans.
    if (type == float_type) {
        const auto f = static_cast<float>(v);
        std::memcpy(field, &f, sizeof f);
    } else if (type == unsigned_type || type == word_type) {
        const auto w = static_cast<uint16_t>(v);
        std::memcpy(field, &w, sizeof w);
    } else {
        const auto i = static_cast<int16_t>(v);
        std::memcpy(field, &i, sizeof i);
    }
}

double get(const void* field, tdata_type type)
{
    if (type == float_type) {
        float f;
        std::memcpy(&f, field, sizeof f);
        return f;
    }
    if (type == unsigned_type || type == word_type) {
        uint16_t w;
        std::memcpy(&w, field, sizeof w);
        return w;
    }
    int16_t i;
    std::memcpy(&i, field, sizeof i);
    return i;
}

TEST(ClampToLimits, EveryLimitedNumberEndsWithinItsItemsLimits)
{
    struct Case {
        const char* what;
        tdata_type type;
        boolean has_limits;
        float min_value, max_value;
        double stored, expected;
    };
    // The sign matters: 65535 in a word is above 300, but read as signed it would be -1 and end at
    // 2; a colour of -3 read as unsigned would end at 15 instead of 0. Without limits an integer
    // is kept, while a float is still made finite: NaN becomes 0 and an infinity the largest float
    // of its sign.
    const Case cases[] = {
        {"int below", int_type, 1, 1, 1000, -1, 1},
        {"int above", int_type, 1, 1, 1000, 14851, 1000},
        {"int most negative", int_type, 1, 1, 1000, -32768, 1},
        {"int within", int_type, 1, 1, 1000, 17, 17},
        {"int beyond the field's range", int_type, 1, 0, 65535, -5, 0},
        {"int without limits", int_type, 0, 1, 10, -7, -7},
        {"word above", word_type, 1, 2, 300, 65535, 300},
        {"word below", unsigned_type, 1, 2, 300, 1, 2},
        {"colour above", color_type, 1, 0, 15, 200, 15},
        {"colour below", color_type, 1, 0, 15, -3, 0},
        {"float below", float_type, 1, 1e-6f, 1, -4, 1e-6f},
        {"float above", float_type, 1, 0, 0.5f, 2, 0.5f},
        {"float NaN", float_type, 1, -10, 0, nan, -10},
        {"float +inf", float_type, 1, 0, 10, inf, 10},
        {"float -inf", float_type, 1, 0, 10, -inf, 0},
        {"float within", float_type, 1, 0, 10, 2.5, 2.5},
        {"free float kept", float_type, 0, 0, 0, -123.5, -123.5},
        {"free float NaN", float_type, 0, 0, 0, nan, 0},
        {"free float +inf", float_type, 0, 0, 0, inf, FLT_MAX},
        {"free float -inf", float_type, 0, 0, 0, -inf, -FLT_MAX},
        {"boolean kept", boolean_type, 1, 0, 0, 7, 7},
    };
    for (const Case& c : cases) {
        unsigned char record[7] = {};
        void* field = record + 1;  // misaligned, as packed fields may be
        put(field, c.type, c.stored);
        TDataCollection list(1, 0);
        // The constructor takes the maximum before the minimum, the reverse of the order in Case.
        list.insert(new tcolor_data_obj(c.what, field, c.type, 5, c.has_limits, 2, c.max_value, c.min_value, 1, "", 1));
        clamp_to_limits(&list);
        EXPECT_EQ(get(field, c.type), c.expected) << c.what;
    }
}

TEST(ClampToLimits, NamesAreLeftAsTheyAre)
{
    // Has no NUL, and its first two bytes read as a little-endian number are 25087, far above the
    // limit of 10: treating the name as a number would change it.
    char name[8] = {'\xff', 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    TDataCollection list(1, 0);
    list.insert(new tcolor_data_obj("Name", name, string_type, 5, 1, 0, 10, 1, 1, "", 1));
    clamp_to_limits(&list);
    // The literal is split because a hex escape runs on through all hex digits, and 'a' is one.
    EXPECT_EQ(std::memcmp(name, "\xff" "abcdefg", 8), 0);
}

}  // namespace
