// One training step per item (feedforward and backpropagation, no screen) at several network sizes, against FANN.
#pragma once
#include "ratio_report.hpp"

// Registers ffnet's step, and FANN's where it is built in, at each size.
void register_step_benchmarks();
// Per size: ffnet's items per second over FANN's.
void print_step_ratios(const RatioReporter& r);
