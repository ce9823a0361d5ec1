/*
 * Holds the network setup record and resets it to its defaults.
 */
#include "setup_records/ff_setup.hpp"

#include <cstring>

ff_setup_rec g_ff_setup;

void initialize_ff_setup(ff_setup_rec* rec)
{
    // Also leaves all eight file names empty.
    std::memset(rec, 0, sizeof *rec);
    // The names lie back to back from byte 16 to 536, 8 * 65 bytes, so they serve as the slot
    // array.
    ui_files = reinterpret_cast<char (*)[file_name_size]>(rec->setup_file_name);
    rec->error_threshold = 0.01f;
    rec->starting_iteration = 0;
    rec->shuffle = 1;
    rec->no_of_inputs = 0;
    rec->no_of_hidden = 0;
    rec->no_of_outputs = 0;
    rec->in_weights_from_file = 0;
    rec->sigmoid_output = 1;
    rec->alpha = 0.9f;
    rec->learning_rate = 1.0f;
    rec->norm_in_min = -5.0f;
    rec->norm_in_range = 10.0f;
    rec->norm_out_min = 0.05f;
    rec->norm_out_range = 0.95f;
    rec->weight_range = 1.0f;
}
