#include <gtest/gtest.h>

#include <cstring>

#include "setup_records/ff_setup.hpp"

// Fields of the packed record are read through unary plus: a reference to
// a misaligned member is not allowed.
TEST(FfSetup, DefaultsAndSlots)
{
    ff_setup_rec rec;
    std::memset(&rec, 0x5a, sizeof rec);
    initialize_ff_setup(&rec);
    EXPECT_FLOAT_EQ(+rec.error_threshold, 0.01f);
    EXPECT_EQ(+rec.starting_iteration, 0);
    EXPECT_EQ(+rec.shuffle, 1);
    EXPECT_EQ(+rec.no_of_inputs, 0);
    EXPECT_EQ(+rec.no_of_hidden, 0);
    EXPECT_EQ(+rec.no_of_outputs, 0);
    EXPECT_EQ(+rec.in_weights_from_file, 0);
    EXPECT_EQ(+rec.sigmoid_output, 1);
    EXPECT_EQ(+rec.alpha, 0.9f);
    EXPECT_EQ(+rec.learning_rate, 1.0f);
    EXPECT_EQ(+rec.norm_in_min, -5.0f);
    EXPECT_EQ(+rec.norm_in_range, 10.0f);
    EXPECT_EQ(+rec.norm_out_min, 0.05f);
    EXPECT_EQ(+rec.norm_out_range, 0.95f);
    EXPECT_EQ(+rec.weight_range, 1.0f);

    // The eight names are empty, and ui_files reaches them in slot order.
    char* names[] = {rec.setup_file_name, rec.training_setup_file_name, rec.in_weights_file_name,
                     rec.out_weights_file_name, rec.training_file_name, rec.test_file_name,
                     rec.data_file_name, rec.new_data_file_name};
    for (int slot = 0; slot < file_name_slot_count; ++slot) {
        EXPECT_STREQ(names[slot], "") << slot;
        EXPECT_EQ(static_cast<void*>(ui_files[slot]), static_cast<void*>(names[slot])) << slot;
        for (int i = 0; i < file_name_size; ++i)
            ASSERT_EQ(names[slot][i], 0) << slot;
    }
}

TEST(FfSetup, GlobalRecordAndFrameworkBlock)
{
    ui_files = framework_file_names;
    EXPECT_EQ(ui_files[7], framework_file_names[7]);
    initialize_ff_setup(&g_ff_setup);
    EXPECT_EQ(static_cast<void*>(ui_files), static_cast<void*>(g_ff_setup.setup_file_name));
    std::strcpy(ui_files[3], "OUT.WTS");
    EXPECT_STREQ(g_ff_setup.out_weights_file_name, "OUT.WTS");
}
