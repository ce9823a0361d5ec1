#include <gtest/gtest.h>

#include <cstring>

#include "setup_records/brmsetvr.hpp"

namespace {

TEST(BroomSetup, DefaultsAndTheirBytes)
{
    tbrm_setup_rec rec;
    std::memset(&rec, 0xff, sizeof rec);
    initialize_brm_setup(&rec);
    // Packed fields are read by value.
    EXPECT_EQ(+rec.random_force, 5.0f);
    EXPECT_EQ(+rec.system_force_incr, 3.0f);
    EXPECT_EQ(+rec.user_force_incr, 5.0f);
    EXPECT_EQ(+rec.zero_theta_tolerance, 0.05f);

    // The record is the file: four little-endian singles.
    const unsigned char want[16] = {0x00, 0x00, 0xa0, 0x40, 0x00, 0x00, 0x40, 0x40,
                                    0x00, 0x00, 0xa0, 0x40, 0xcd, 0xcc, 0x4c, 0x3d};
    EXPECT_EQ(std::memcmp(&rec, want, sizeof want), 0);
}

}  // namespace
