// Reading back a training or test file a target has made, as training does.
#pragma once
#include <cstdint>

#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"

namespace fuzz {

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
