/*
 * Checks the default parameter record byte by byte, single steps of the Henon and Ikeda maps, and
 * the screen rows that describe the selected map. The step function takes its map and parameters
 * from the global g_dyn_setup, so the map test sets that record first and restores the defaults at
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "console/console.hpp"
#include "fixture.hpp"
#include "orbitnet/dynamsys.hpp"

using namespace orbit_test;

namespace {

struct Point {
    float x, y;
};

Point step(Point p)
{
    Point q{};
    dyn_f(p.x, p.y, &q.x, &q.y);
    return q;
}

}  // namespace

TEST(DynSetup, DefaultsFillEveryField)
{
    dyn_setup_rec r;
    // Fills the record with a pattern first, so a field the initializer leaves out shows up as
    // 0x5a.
    std::memset(&r, 0x5a, sizeof r);
    initialize_dyn_setup(&r);
    unsigned char bytes[sizeof r];
    std::memcpy(bytes, &r, sizeof r);
    // The bytes are in little-endian order: 0x90, 0x01 is 0x0190, or 400. The fields follow each
    // other without padding, which puts the first float at offset 10.
    const unsigned char expected[66] = {
        0, 0, 'H', 'e', 'n', 'o', 'n', ' ', ' ', 0,
        0x33, 0x33, 0xb3, 0x3f,  // 1.4
        0x9a, 0x99, 0x99, 0x3e,  // 0.3
        0x00, 0x00, 0xb0, 0x40,  // 5.5
        0x9a, 0x99, 0x59, 0x3f,  // 0.85
        0xcd, 0xcc, 0xcc, 0x3e,  // 0.4
        0x66, 0x66, 0x66, 0x3f,  // 0.9
        0x90, 0x01,              // 400
        0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x80, 0x3f,  // x -1 .. 1
        0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x80, 0x3f,  // y -1 .. 1
        2, 0, 1, 0, 1, 0, 'X', 'Y', 11, 0, 14, 0, 1, 0,
    };
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST(DynMap, StepsFollowTheMapsInDoublePrecision)
{
    initialize_dyn_setup(&g_dyn_setup);
    // Henon from the origin: (1, 0), (-0.4, 0.3), then computed by hand in
    // double precision from the float values.
    Point p = step({0.0f, 0.0f});
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
    p = step(p);
    EXPECT_EQ(p.x, static_cast<float>(1.0 - 1.4f * 1.0));
    EXPECT_EQ(p.y, 0.3f);
    const Point q = step(p);
    const double a = 1.4f, b = 0.3f, x = p.x, y = p.y;
    // The comparison is exact, so the grouping has to match the map's own, with one rounding to
    // float at the end. With x = -0.4 and y = 0.3 this gives 1.3 - 0.224 = 1.076.
    EXPECT_EQ(q.x, static_cast<float>((y + 1.0) - (a * x) * x));
    EXPECT_EQ(q.y, static_cast<float>(b * x));
    EXPECT_NEAR(q.x, 1.076f, 1e-6f);
    EXPECT_NEAR(q.y, -0.12f, 1e-6f);

    g_dyn_setup.dynam_system = dyn_ikeda;
    p = step({0.0f, 0.0f});
    EXPECT_EQ(p.x, 0.85f);
    EXPECT_EQ(p.y, 0.0f);
    // Second step: t = 0.4 - 5.5 / 1.7225, with cos and sin rounded to float.
    const Point r = step(p);
    // The angle is about 0.4 - 3.193 = -2.793. It is rounded to float before the cosine and sine
    // are taken, and leaving out that step could change the last bit of the result.
    const float t = static_cast<float>(0.4f - 5.5f / ((0.85 * 0.85f + 1.0)));
    const double c = static_cast<float>(std::cos(static_cast<double>(t)));
    const double s = static_cast<float>(std::sin(static_cast<double>(t)));
    EXPECT_EQ(r.x, static_cast<float>((static_cast<double>(0.85f) * c) * 0.9f + 0.85f));
    EXPECT_EQ(r.y, static_cast<float>((static_cast<double>(0.85f) * s) * 0.9f));
    EXPECT_NEAR(r.x, 0.85 + 0.765 * std::cos(0.4 - 5.5 / 1.7225), 1e-5);
    initialize_dyn_setup(&g_dyn_setup);
}

TEST(DynMap, ParameterScreenRowsFollowTheMap)
{
    con::HeadlessSession s;
    struct Case {
        int16_t system;
        int returned;
        std::vector<std::pair<int, std::string>> rows;
    };
    const Case cases[] = {
        {dyn_henon, 10, {{5, "Henon System has been selected."}, {7, "Parameter A: 1.4000"}, {8, "Parameter B: 0.3000"}}},
        {dyn_ikeda,
         12,
         {{5, "Ikeda System has been selected."},
          {7, "Parameter Alpha: 5.5000"},
          {8, "Parameter Gamma: 0.8500"},
          {9, "Parameter Kappa: 0.4000"},
          {10, "Parameter R: 0.9000"}}},
    };
    for (const Case& c : cases) {
        con::clear();
        dyn_setup_rec r;
        initialize_dyn_setup(&r);
        r.dynam_system = c.system;
        // The counter goes in as 3 and the heading appears on row 5. It comes back two rows below
        // the last parameter: 8 + 2 = 10 for Henon, 10 + 2 = 12 for Ikeda.
        int counter = 3;
        display_dyn_param(r, &counter);
        EXPECT_EQ(counter, c.returned);
        for (const auto& [row1, text] : c.rows)
            EXPECT_EQ(row(row1), text) << "row " << row1;
        EXPECT_EQ(row(6), "");
    }
}
