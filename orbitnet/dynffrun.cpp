/*
 * Plots the orbit a trained network produces when its output is fed back as the next point.
 * run_dynamic_network loads the training ranges and the weights, allocates the network and hands
 * neural_network_dyn_sys to the plotter. That function works on the globals prepared here, so it
 * may be called only between the allocation and the release. Points stay in the map's own units
 * outside it, with scaling done on the way in and out.
 */
#include "orbitnet/dynffrun.hpp"

#include "console/console.hpp"
#include "ffnet/ffwts.hpp"
#include "ffnet/trnprocs.hpp"
#include "orbitnet/dyngraph.hpp"
#include "orbitnet/orbitnet.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

network_rec dynamic_net;

namespace {

constexpr int16_t point_size = 2;  // values the map moves in and out

}  // namespace

void neural_network_dyn_sys(float x, float y, float* x_next, float* y_next)
{
    float point_block[point_size + 1] = {0.0f, x, y};
    const f_vector point(point_block, 1);
    // Normalizing has to come first, as it supplies the inputs that feedforward works on. The
    // scaling settings come from g_ff_setup, not from the setup given to run_dynamic_network, so
    // both must describe the same network.
    normalize_data(point, dynamic_net.inputs, point_size, g_tr_rec.in_max, g_tr_rec.in_min, g_ff_setup.norm_in_range,
                   g_ff_setup.norm_in_min);
    feedforward(dynamic_net, g_system_weights, g_ff_setup);
    float next_block[point_size + 1] = {};
    const f_vector next(next_block, 1);
    denormalize_output(dynamic_net.outputs, next, point_size, g_ff_setup.norm_out_range, g_ff_setup.norm_out_min,
                       g_tr_rec);
    *x_next = next[1];
    *y_next = next[2];
}

void run_dynamic_network(ff_setup_rec setup, dyn_setup_rec d)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 3);
    con::put_str("Neural Net Dynamical System Program");
    con::goto_xy(1, 5);
    if (refuse(!setup.in_weights_file_name[0], "\r\nNetwork Weights file name is blank.\r\n") ||
        refuse(!setup.training_file_name[0], "\r\nTraining file name is blank.\r\n"))
        return;
    // The map moves exactly two values through the network.
    if (refuse(setup.no_of_inputs != point_size || setup.no_of_outputs != point_size,
               "\r\nNo. of Inputs and No. of Outputs must both be 2.\r\n"))
        return;
    con::goto_xy(1, 5);
    con::printf("Input weights file name: %s", setup.in_weights_file_name);
    con::goto_xy(1, 7);
    con::printf("Training file name: %s.", setup.training_file_name);
    con::goto_xy(1, 9);
    con::put_str("Press any key to continue (esc to cancel): ");
    if (wait_key() == 27)
        return;

    con::clear();
    // The weights are read only once the training file has been processed, since its ranges are
    // needed to scale points.
    if (process_training_file(setup.training_file_name, setup.no_of_inputs, setup.no_of_outputs, &g_tr_rec) &&
        read_weights(&g_system_weights, setup)) {
        allocate_network(setup, &dynamic_net);
        if (dynamic_net.allocated) {
            graph_setup_rec g = d.graph;
            graph_dynamical_system(&g, neural_network_dyn_sys);
        }
        free_network(&dynamic_net);
    }
    // Reached after a failed load as well, so whatever was read before the failure is released
    // too.
    free_training_pointers(&g_tr_rec);
    free_weights(&g_system_weights);
}
