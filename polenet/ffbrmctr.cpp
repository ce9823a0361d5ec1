/*
 * Finds out how fast the broom moves under random pushes and writes the lowest and highest value
 * of each network input and output as a text header. The walk yields the two velocity bounds,
 * fill_bounds puts them beside the model's fixed limits, and create_training_file handles the
 * screen, the file and the vectors.
 */
#include "polenet/ffbrmctr.hpp"

#include <cmath>
#include <span>

#include "broom/brmdyn.hpp"
#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "ffnet/trnprocs.hpp"
#include "runtime/textfile.hpp"
#include "util/files.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

namespace {

constexpr int walk_steps = 100;
constexpr int bound_inputs = 5;  // state and force
constexpr int bound_outputs = 1;  // the angle ahead

// Magnitudes, zero or more; each stands for the range from its negative to itself.
struct velocity_bounds {
    float x_dot;
    float theta_dot;
};

// The limits themselves count as off the track.
bool on_track(const broom_state_rec& s)
{
    return s.x > x_pos_min && s.x < x_pos_max && s.theta > theta_low_lim && s.theta < theta_up_lim;
}

// The larger magnitude of the two extremes.
float symmetric_bound(float min, float max) { return std::fabs(min) > max ? std::fabs(min) : max; }

// The extremes start at 0, so min <= 0 <= max holds throughout and symmetric_bound can compare
// magnitudes by taking fabs of min alone: extremes of -1.5 and 1.2 give 1.5.
velocity_bounds velocity_walk()
{
    broom_state_rec s;
    set_broom_at_start_position(&s);
    float x_dot_min = 0.0f, x_dot_max = 0.0f;
    float theta_dot_min = 0.0f, theta_dot_max = 0.0f;
    for (int step = 0; step < walk_steps; ++step) {
        // A draw of 0.75 gives half of force_mag, a draw of 0.25 the same push the other way.
        const float force = force_mag * (2.0f * frand() - 1.0f);
        broom_state_rec n;
        new_broom_state(force, s, &n);
        // Recorded before the track test, so the velocities of a step that leaves the track count
        // too.
        if (n.x_dot < x_dot_min)
            x_dot_min = n.x_dot;
        if (n.x_dot > x_dot_max)
            x_dot_max = n.x_dot;
        if (n.theta_dot < theta_dot_min)
            theta_dot_min = n.theta_dot;
        if (n.theta_dot > theta_dot_max)
            theta_dot_max = n.theta_dot;
        if (on_track(n))
            s = n;
        else
            set_broom_at_start_position(&s);
    }
    return {symmetric_bound(x_dot_min, x_dot_max), symmetric_bound(theta_dot_min, theta_dot_max)};
}

// Vectors of the setup's counts; values for the five inputs and the one
// output polenet has, 0.0 for any others.
void fill_bounds(const velocity_bounds& v, f_vector in_min, f_vector in_max, int n_in, f_vector out_min,
                 f_vector out_max, int n_out)
{
    // Both tables and the network's input vector share one order: position, its velocity, angle,
    // its velocity, force.
    const float mins[bound_inputs] = {x_pos_min, -v.x_dot, theta_low_lim, -v.theta_dot, -force_mag};
    const float maxs[bound_inputs] = {x_pos_max, v.x_dot, theta_up_lim, v.theta_dot, force_mag};
    // The vectors count from 1 and the tables from 0, hence i - 1.
    for (int i = 1; i <= n_in; ++i) {
        in_min[i] = i <= bound_inputs ? mins[i - 1] : 0.0f;
        in_max[i] = i <= bound_inputs ? maxs[i - 1] : 0.0f;
    }
    for (int k = 1; k <= n_out; ++k) {
        // The output is an angle, so it takes the limits of the third input.
        out_min[k] = k <= bound_outputs ? theta_low_lim : 0.0f;
        out_max[k] = k <= bound_outputs ? theta_up_lim : 0.0f;
    }
}

}  // namespace

void create_training_file(ff_setup_rec setup)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 1);
    con::put_str("Max-min Data for Broom Balancing Neural Net System");
    con::goto_xy(1, 3);
    if (refuse(!setup.training_file_name[0], "\r\nOutput Training file name is blank.\r\n"))
        return;
    con::printf("Output training file name: %s", setup.training_file_name);
    con::goto_xy(1, 5);
    con::printf("Network Nodes (Input, Output): %3d,  %2d", setup.no_of_inputs, setup.no_of_outputs);
    con::goto_xy(1, 7);
    con::put_str("Press any key to start (esc to cancel): ");
    // Esc returns before the file is opened.
    if (wait_key() == 27)
        return;

    rt::TextFile file;
    if (!open_output_text_file(file, setup.training_file_name))
        return;
    con::clear();
    const velocity_bounds v = velocity_walk();

    // A negative count is treated as none.
    const int n_in = setup.no_of_inputs > 0 ? setup.no_of_inputs : 0;
    const int n_out = setup.no_of_outputs > 0 ? setup.no_of_outputs : 0;
    // At least one element each, so a setup without inputs or outputs still
    // gets valid blocks.
    const int16_t in_hi = static_cast<int16_t>(n_in > 0 ? n_in : 1);
    const int16_t out_hi = static_cast<int16_t>(n_out > 0 ? n_out : 1);
    f_vector in_min = allocate_f_vector(1, in_hi);
    f_vector in_max = allocate_f_vector(1, in_hi);
    f_vector out_min = allocate_f_vector(1, out_hi);
    f_vector out_max = allocate_f_vector(1, out_hi);
    fill_bounds(v, in_min, in_max, n_in, out_min, out_max, n_out);

    // Views elements 1 to n. With n = 0 the span is empty, but &vec[1] still needs the one element
    // allocated above.
    const auto first = [](f_vector vec, int n) { return std::span<const float>(&vec[1], static_cast<std::size_t>(n)); };
    // The groups go out as input minima, output minima, input maxima, output maxima.
    write_training_header(file, setup.no_of_inputs, setup.no_of_outputs,
                          {first(in_min, n_in), first(out_min, n_out), first(in_max, n_in), first(out_max, n_out)},
                          "%11.8f\n", "%11.8f\n");
    // The vectors are freed whether or not the file was saved; only the closing message depends on
    // it.
    const bool saved = close_output_text_file(file, setup.training_file_name);
    free_f_vector(out_max, 1);
    free_f_vector(out_min, 1);
    free_f_vector(in_max, 1);
    free_f_vector(in_min, 1);

    if (saved) {
        con::goto_xy(1, 16);
        con::put_str("Done.");
        con::goto_xy(1, 18);
        con::put_str("Press key to clear: ");
        wait_key();
    }
    con::restore_text_mode();
}
