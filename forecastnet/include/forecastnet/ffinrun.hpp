// Running a trained forecasting network on test items: forecasts, printouts, error results.
#pragma once
#include <cstdint>

#include "ffnet/ffeedfw.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "setup_records/ff_setup.hpp"

// Run Network: loads the test file and the input weights and offers the
// run menu until x.
void run_ffin_network(ff_setup_rec setup);
// Shows the run menu and waits for 'r', 'n', 'p', 'f' or 'x'.
int get_command();
// Asks for a test item number until a valid one is typed, lists that
// item's inputs and returns the number.
int16_t get_test_item(ff_setup_rec setup, training_set_rec ts);
// Forecasts the item and shows the forecasts beside the actual values.
void run_ffin_net(ff_setup_rec setup, training_set_rec ts, network_rec net, weights_rec w, int16_t item);
// Lists every test item with its forecasts, actual values and error on the
// printer stream.
void print_results(ff_setup_rec setup, training_set_rec ts, network_rec net, weights_rec w);
// Runs every item of the training file and writes the error-results file
// named by the setup's data_file_name.
void write_results_to_file(ff_setup_rec setup, network_rec net, weights_rec w);
