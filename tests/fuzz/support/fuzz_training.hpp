// The network setups of the fuzz targets, and reading back the training files they make.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"

namespace fuzz {

// The defaults with the given node counts.
inline ff_setup_rec sized_setup(int16_t n_in, int16_t n_hid, int16_t n_out)
{
    ff_setup_rec s;
    initialize_ff_setup(&s);
    s.no_of_inputs = n_in;
    s.no_of_hidden = n_hid;
    s.no_of_outputs = n_out;
    return s;
}

inline void set_name(char (&field)[file_name_size], const char* name)
{
    std::snprintf(field, sizeof field, "%s", name);
}

// Loads the file with the given counts and normalises it with the setup's
// ranges, then frees it.
inline void read_back_training(const char* name, int16_t n_in, int16_t n_out, const ff_setup_rec& setup)
{
    training_set_rec ts{};
    if (process_training_file(name, n_in, n_out, &ts))
        normalize_training_set(n_in, n_out, setup.norm_in_range, setup.norm_in_min, setup.norm_out_range,
                               setup.norm_out_min, ts);
    free_training_pointers(&ts);
}

}  // namespace fuzz
