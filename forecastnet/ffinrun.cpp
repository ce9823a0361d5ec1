/*
 * Runs a trained network on a test file from a key-driven menu. run_ffin_network loads the test
 * items and the weights, allocates the network and hands them to run_menu, which shows one item,
 * prints the whole list or writes error results for the training file. A forecast puts scaled
 * inputs into net.inputs, calls feedforward and turns net.outputs back into data units. The
 * records are passed by value but their pointers lead to shared arrays, so each forecast
 * overwrites the network's inputs and outputs. The test set stays raw in memory, while the
 * training set is normalized as a whole before use.
 */
#include "forecastnet/ffinrun.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/console.hpp"
#include "ffnet/fftrain.hpp"
#include "runtime/textfile.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

namespace {

// Enough for 32767, the largest item count the loader accepts.
constexpr int item_buffer = 6;   // 5 characters and the NUL
constexpr int menu_col = 30;
constexpr int output_col = 50;
constexpr char bar = static_cast<char>(179);  // code page 437 vertical line

// The per-item vectors of one command.
struct item_vectors {
    f_vector inputs;    // raw, [1..n_in]
    f_vector forecast;  // data units, [1..n_out]
    f_vector actual;    // [1..n_out]
};

item_vectors make_vectors(const ff_setup_rec& setup)
{
    return {allocate_f_vector(1, setup.no_of_inputs), allocate_f_vector(1, setup.no_of_outputs),
            allocate_f_vector(1, setup.no_of_outputs)};
}

// The 1 is the lower bound make_vectors allocated with; the two must match.
void free_vectors(item_vectors& v)
{
    free_f_vector(v.actual, 1);
    free_f_vector(v.forecast, 1);
    free_f_vector(v.inputs, 1);
}

// Expects ts as process_training_file leaves it: inputs already scaled by normalize_training_set
// would be scaled twice here. v.inputs keeps the raw values for printing, while the scaled ones go
// to net.inputs.
void forecast_item(const ff_setup_rec& setup, const training_set_rec& ts, network_rec net, weights_rec w,
                   int16_t item, item_vectors& v)
{
    for (int i = 1; i <= setup.no_of_inputs; ++i)
        v.inputs[i] = ts.inputs[item][i];
    for (int k = 1; k <= setup.no_of_outputs; ++k)
        v.actual[k] = ts.targets[item][k];
    normalize_data(v.inputs, net.inputs, setup.no_of_inputs, ts.in_max, ts.in_min, setup.norm_in_range,
                   setup.norm_in_min);
    feedforward(net, w, setup);
    denormalize_output(net.outputs, v.forecast, setup.no_of_outputs, setup.norm_out_range, setup.norm_out_min, ts);
}

// sqrt(ff_error): with one output |a - b| / sqrt(2).
float error_measure(f_vector a, f_vector b, const ff_setup_rec& setup)
{
    return static_cast<float>(std::sqrt(static_cast<double>(ff_error(a, b, setup))));
}

// Each column heading is 10 characters wide for a one-digit node number, like the columns of
// print_values. N Out heads the forecasts, D Out the actual values.
void print_header(con::Printer& out, const ff_setup_rec& setup)
{
    out.print("Training File: %s\n", setup.training_file_name);
    out.print("Test File: %s\n", setup.test_file_name);
    out.print("Weights File: %s\n\n", setup.in_weights_file_name);
    out.print("Number of hidden layer nodes: %d\n", setup.no_of_hidden);
    out.print("Item#  ");
    for (int i = 1; i <= setup.no_of_inputs; ++i)
        out.print(" Input #%1d ", i);
    out.print("   ");
    for (int k = 1; k <= setup.no_of_outputs; ++k)
        out.print(" N Out #%1d ", k);
    out.print("  ");
    for (int k = 1; k <= setup.no_of_outputs; ++k)
        out.print(" D Out #%1d ", k);
    out.print("   Error\n");
}

void print_values(con::Printer& out, f_vector v, int n)
{
    for (int i = 1; i <= n; ++i)
        out.print(" %9.2f", static_cast<double>(v[i]));
}

// The first blank name ends the check, so at most one message is shown.
bool results_names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.data_file_name[0], "\r\nOutput Data file name is blank.\r\n\n") &&
           !refuse(!setup.training_file_name[0], "\r\nTraining file name is blank.\r\n\n");
}

// Expects tr after normalize_training_set, unlike forecast_item: the inputs and norm_targets are
// scaled, the targets still raw. That gives each item one error in data units and one in
// normalized units.
void write_results(rt::TextFile& file, const ff_setup_rec& setup, network_rec net, weights_rec w,
                   const training_set_rec& tr)
{
    const int16_t n_out = setup.no_of_outputs;
    file.printf("Training File: %s\n", setup.training_file_name);
    file.printf("Weights File: %s\n", setup.in_weights_file_name);
    file.printf("Network: %d  %d  %d\n", setup.no_of_inputs, setup.no_of_hidden, n_out);
    for (int k = 1; k <= n_out; ++k)
        file.printf("    Net%2d ", k);
    file.printf("  ");
    for (int k = 1; k <= n_out; ++k)
        file.printf(" Actual%2d ", k);
    file.printf("      Error  Norm Error\n");

    f_vector forecast = allocate_f_vector(1, n_out);
    f_vector actual = allocate_f_vector(1, n_out);
    f_vector norm_target = allocate_f_vector(1, n_out);
    float error_sum = 0.0f;
    float norm_error_sum = 0.0f;
    for (int16_t i = 1; i <= tr.no_of_items; ++i) {
        for (int k = 1; k <= n_out; ++k)
            actual[k] = tr.targets[i][k];
        standard_data_input(setup, tr, i, net.inputs, norm_target);
        feedforward(net, w, setup);
        denormalize_output(net.outputs, forecast, n_out, setup.norm_out_range, setup.norm_out_min, tr);
        const float error = error_measure(forecast, actual, setup);
        const float norm_error = error_measure(net.outputs, norm_target, setup);
        for (int k = 1; k <= n_out; ++k)
            file.printf("%9.2f ", static_cast<double>(forecast[k]));
        file.printf("  ");
        for (int k = 1; k <= n_out; ++k)
            file.printf("%9.2f ", static_cast<double>(actual[k]));
        file.printf("  %9.4f %9.4f\n", static_cast<double>(error), static_cast<double>(norm_error));
        // The last line of the file is the mean of the items' errors, not the root of a mean
        // square: errors of 0 and 2 give 1.
        error_sum += error;
        norm_error_sum += norm_error;
    }
    // A file without items has no mean: zeros stand in for it.
    if (tr.no_of_items > 0) {
        error_sum /= tr.no_of_items;
        norm_error_sum /= tr.no_of_items;
    }
    file.printf("\n%9.4f  %9.4f\n", static_cast<double>(error_sum), static_cast<double>(norm_error_sum));
    free_f_vector(norm_target, 1);
    free_f_vector(actual, 1);
    free_f_vector(forecast, 1);
}

bool run_names_given(const ff_setup_rec& setup)
{
    return !refuse(!setup.in_weights_file_name[0], "\r\nInput weights file name is blank.\r\n\n") &&
           !refuse(!setup.test_file_name[0], "\r\nTest file name is blank.\r\n\n");
}

// A test file without items leaves r, n and p nothing to work on: they
// are ignored then, so no prompt waits for a number that cannot be valid.
void run_menu(const ff_setup_rec& setup, const training_set_rec& ts, network_rec net, weights_rec w)
{
    // Lets r run before n has chosen an item.
    int16_t item = 1;
    const bool have_items = ts.no_of_items > 0;
    for (;;) {
        switch (get_command()) {
        case 'r':
            if (have_items)
                run_ffin_net(setup, ts, net, w, item);
            break;
        case 'n':
            if (have_items)
                item = get_test_item(setup, ts);
            break;
        case 'p':
            if (have_items)
                print_results(setup, ts, net, w);
            break;
        // Does not depend on have_items, as it loads the training file itself.
        case 'f': write_results_to_file(setup, net, w); break;
        case 'x': return;
        }
    }
}

}  // namespace

// Returns one of the five keys and asks again after any other. A new command needs a line in the
// list, a place in the key test below and a case in run_menu.
int get_command()
{
    const char* lines[] = {"r: Run Network", "n: Get New Input Data", "p: Print All Items",
                           "f: Write Error Results to File", "x: Exit"};
    int row = 18;
    for (const char* line : lines) {
        con::goto_xy(menu_col, row++);
        con::put_str(line);
    }
    for (;;) {
        con::goto_xy(menu_col, 24);
        con::put_str("Response:  ");
        // The prompt ends in two blanks; one step back leaves a single blank between the colon and
        // the answer.
        con::goto_xy(con::where_x() - 1, con::where_y());
        const int key = wait_key();
        if (key == 'r' || key == 'n' || key == 'p' || key == 'f' || key == 'x')
            return key;
    }
}

// Asks until the number lies in 1..no_of_items. Without items it would never return, which is why
// run_menu does not call it then.
int16_t get_test_item(ff_setup_rec setup, training_set_rec ts)
{
    con::clear();
    int item = 0;
    for (;;) {
        con::goto_xy(1, 5);
        // Wipes the previous answer before the prompt is written again.
        con::printf("%37s", "");
        con::goto_xy(1, 5);
        con::printf("Enter data item number (1 to %d): ", ts.no_of_items);
        char buf[item_buffer] = "";
        // One byte is kept back for the NUL.
        const int len = con::get_line(buf, item_buffer - 1);
        buf[len] = '\0';
        // An empty line, or one that does not start with a number, scans nothing and is asked for
        // again.
        if (std::sscanf(buf, "%d", &item) == 1 && item >= 1 && item <= ts.no_of_items)
            break;
    }
    // Centres the list near row 12: fewer than 10 inputs take every second row from 12 - n, more
    // take each row from 12 - n / 2. So 4 inputs go from row 8 to 14 and 12 inputs from row 6 to
    // 17; a long list starts at row 2 at the highest.
    const int step = setup.no_of_inputs < 10 ? 2 : 1;
    int row = std::max(12 - setup.no_of_inputs / (3 - step), 2);
    for (int i = 1; i <= setup.no_of_inputs; ++i, row += step) {
        con::goto_xy(1, row);
        con::printf("Input #%d: %7.2f", i, static_cast<double>(ts.inputs[item][i]));
    }
    return static_cast<int16_t>(item);
}

void run_ffin_net(ff_setup_rec setup, training_set_rec ts, network_rec net, weights_rec w, int16_t item)
{
    item_vectors v = make_vectors(setup);
    forecast_item(setup, ts, net, w, item, v);
    const int n_out = setup.no_of_outputs;
    // With 2 outputs the heading is on row 10, the forecasts on 12 and 13, the actual values on 14
    // and 15.
    const int first = std::max(12 - n_out, 2);
    con::goto_xy(output_col, first);
    con::printf("Data Item %2d: ", item);
    for (int k = 1; k <= n_out; ++k) {
        con::goto_xy(output_col, first + 1 + k);
        con::printf("Net Output[%d]:   %7.2f", k, static_cast<double>(v.forecast[k]));
    }
    for (int k = 1; k <= n_out; ++k) {
        con::goto_xy(output_col, first + 1 + n_out + k);
        con::printf("Actual Value[%d]: %7.2f", k, static_cast<double>(v.actual[k]));
    }
    free_vectors(v);
}

void print_results(ff_setup_rec setup, training_set_rec ts, network_rec net, weights_rec w)
{
    con::Printer out;
    print_header(out, setup);
    item_vectors v = make_vectors(setup);
    for (int16_t s = 1; s <= ts.no_of_items; ++s) {
        forecast_item(setup, ts, net, w, s, v);
        out.print("%3d.", s);
        print_values(out, v.inputs, setup.no_of_inputs);
        out.print("  %c", bar);
        print_values(out, v.forecast, setup.no_of_outputs);
        out.print(" %c", bar);
        print_values(out, v.actual, setup.no_of_outputs);
        out.print(" %c    %5.3f\n", bar, static_cast<double>(error_measure(v.forecast, v.actual, setup)));
    }
    free_vectors(v);
    // The single print calls are not checked, so a printer failure is reported here, after the
    // whole list.
    if (!out.finish())
        file_write_error_message(con::printer_file);
}

void write_results_to_file(ff_setup_rec setup, network_rec net, weights_rec w)
{
    con::clear();
    con::goto_xy(1, 5);
    if (results_names_given(setup)) {
        con::printf("\rTraining data file: %s", setup.training_file_name);
        con::printf("\r\n\nOutput data will be written to file: %s", setup.data_file_name);
        con::put_str("\r\n\nPress key to start (esc to cancel): ");
        if (wait_key() != 27) {
            // The training file is loaded before the old results are touched.
            training_set_rec tr{};
            rt::TextFile file;
            // Esc at the end of the load gives 0 too, so the results file is not opened then.
            if (process_training_file(setup.training_file_name, setup.no_of_inputs, setup.no_of_outputs, &tr) &&
                open_output_text_file(file, setup.data_file_name)) {
                // Must run once, and before write_results, which works on the scaled inputs and
                // norm_targets.
                normalize_training_set(setup.no_of_inputs, setup.no_of_outputs, setup.norm_in_range,
                                       setup.norm_in_min, setup.norm_out_range, setup.norm_out_min, tr);
                write_results(file, setup, net, w, tr);
                close_output_text_file(file, setup.data_file_name);
            }
            // Outside the if, since a failed or cancelled load may have allocated part of the set.
            free_training_pointers(&tr);
        }
    }
    con::clear();
}

void run_ffin_network(ff_setup_rec setup)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 3);
    con::put_str("Neural Network Financial Forecasting: Run Network");
    con::goto_xy(1, 5);
    if (!run_names_given(setup))
        return;
    con::goto_xy(1, 5);
    con::printf("Input weights file name: %s", setup.in_weights_file_name);
    con::goto_xy(1, 7);
    con::printf("Test file name: %s.", setup.test_file_name);
    con::goto_xy(1, 9);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;

    con::clear();
    // Zeroed because the frees at the end run on each path from here, even when the network was
    // never allocated.
    training_set_rec ts{};
    weights_rec w{};
    network_rec net{};
    // The weights are not read unless the test file has loaded and the user has not pressed Esc
    // after it.
    if (process_training_file(setup.test_file_name, setup.no_of_inputs, setup.no_of_outputs, &ts) &&
        read_weights(&w, setup)) {
        allocate_network(setup, &net);
        // Without a network the menu is skipped, and the cleanup below still runs.
        if (net.allocated)
            run_menu(setup, ts, net, w);
    }
    free_network(&net);
    free_training_pointers(&ts);
    free_weights(&w);
    con::restore_text_mode();
}
