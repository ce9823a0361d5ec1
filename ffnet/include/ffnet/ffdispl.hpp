// The training progress screen: a bar per output, right and wrong counts, the pass counter.
#pragma once
#include <cstdint>

#include "setup_records/ff_setup.hpp"
#include "util/vectors.hpp"

// The counters of the training progress screen.
struct training_display_rec {
    int16_t high_water_mark;  // largest right count of any finished pass
    int16_t last_right;
    int16_t last_wrong;
    int16_t right;
    int16_t wrong;
    int16_t no_of_items;
    int32_t iteration;
};

// Set by setup_screen: columns per output bar and the caption column.
extern int16_t display_factor;
extern int16_t start_hor_pos;

// Bar height 0..5 for a value in [0, 1].
int16_t scale(float x);
void setup_screen(ff_setup_rec setup, training_display_rec d);
void reset_screen(training_display_rec d);
void display_results(ff_setup_rec setup, training_display_rec d, f_vector target, f_vector outputs);
