/*
 * Runs the learning loop on screen: points from a uniform source or the Henon map are fed to the
 * slfcore steps, and the lattice is redrawn from its weights as joined nodes. The Henon pre-pass
 * comes before graphics start because it can refuse the run and can supply the window; its last
 * point starts the loop's orbit. gr_page alternates the two video pages between redraws and keeps
 * its count across runs. The weights and the point vector are allocated after graphics setup
 * succeeds and released at the end.
 */
#include "latticemap/slfgraph.hpp"

#include <cmath>

#include "console/console.hpp"
#include "graphics/graphics.hpp"
#include "latticemap/slfcore.hpp"
#include "runtime/random.hpp"
#include "util/grset.hpp"
#include "util/prcs.hpp"
#include "util/vectors.hpp"

int16_t gr_page = 0;

namespace {

constexpr int esc = 27;
constexpr int henon_source = 1;
constexpr int pre_pass_steps = 99;
constexpr float divergence_bound = 10000.0f;

float uniform_coordinate() { return 2 * frand() - 1; }

// The parity of a count that may have wrapped past the 16-bit range.
int page_of(int16_t count) { return static_cast<uint16_t>(count) % 2; }

// Nodes whose weights lie outside the window have no screen position; the
// lines to them are left out.
bool node_point(f_matrix3d w, int i, int j, gfx::Point& pt)
{
    int16_t col = 0;
    int16_t row = 0;
    if (!xy_to_screen_col_row(w[i][j][1], w[i][j][2], &col, &row))
        return false;
    pt = {col, row};
    return true;
}

void join(f_matrix3d w, int i1, int j1, int i2, int j2)
{
    gfx::Point a;
    gfx::Point b;
    if (node_point(w, i1, j1, a) && node_point(w, i2, j2, b))
        gfx::line(a.x, a.y, b.x, b.y);
}

// The pre-pass over 99 Henon steps: false after the divergence message.
// The box found and the orbit's last point come back through the arguments.
bool henon_pre_pass(const self_org_setup_rec& rec, float& x, float& y, graph_setup_rec& box)
{
    con::printf("Determining max-min values...\r\n");
    xy_range range;
    for (int n = 0; n < pre_pass_steps; ++n) {
        float nx = 0;
        float ny = 0;
        henon_dynam_sys(rec.param_a, rec.param_b, x, y, &nx, &ny);
        // Written so that a NaN point diverges too.
        if (!(std::fabs(nx) <= divergence_bound) || !(std::fabs(ny) <= divergence_bound)) {
            con::goto_xy(1, 7);
            con::printf("This system diverges.  Press key to cancel: ");
            wait_key();
            return false;
        }
        // Points enter the range only after the divergence test, so the window is built from
        // bounded values.
        range.take_in(nx, ny);
        x = nx;
        y = ny;
    }
    range.set_window(box);
    return true;
}

void done_prompt()
{
    gfx::out_text_xy(gr_iter_col, gr_done_row, "Press key ");
    gfx::out_text_xy(gr_iter_col, gr_done_row + gfx::text_height("H") + 2, "to clear.");
}

}  // namespace

double gaussian(float a, float b)
{
    // There is no normalizing factor, so the winner itself, at distance (0, 0), gets exactly 1.
    const long double e = -static_cast<long double>(a) * a - static_cast<long double>(b) * b;
    return std::exp(static_cast<double>(e));
}

void henon_dynam_sys(float a, float b, float x, float y, float* new_x, float* new_y)
{
    *new_x = static_cast<float>((y + 1.0L) - static_cast<long double>(a) * x * x);
    *new_y = static_cast<float>(static_cast<long double>(b) * x);
}

void initialize_weights(f_matrix3d w, int16_t n, int16_t rows, int16_t cols)
{
    // The fixed seed gives each run the same starting weights; uniform points drawn later continue
    // the same random sequence.
    rt::srand(1);
    for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                const float r = 2 * frand() - 1;
                w[i][j][k] = static_cast<float>(0.1L * r);
            }
}

void write_graph_screen(self_org_setup_rec rec, f_matrix3d w, int16_t rows, int16_t cols, int16_t net_color,
                        uint32_t t)
{
    // When gr_page goes from 0 to 1, page 1 stays visible while page 0 is cleared and drawn, then
    // page 0 is shown. The next redraw swaps the roles, so a half-drawn lattice is not seen.
    ++gr_page;
    const int drawing = page_of(static_cast<int16_t>(gr_page + 1));
    gfx::set_visual_page(page_of(gr_page));
    gfx::set_active_page(drawing);
    gfx::clear_device();
    draw_border(rec.graph);
    gfx::set_color(net_color);
    // Nodes are joined to their right and lower neighbours. The last column and the last row are
    // handled apart because one of those neighbours is absent there; a 1 by 1 lattice draws no
    // line.
    for (int i = 1; i < rows; ++i) {
        for (int j = 1; j < cols; ++j) {
            join(w, i, j, i, j + 1);
            join(w, i, j, i + 1, j);
        }
        join(w, i, cols, i + 1, cols);
    }
    for (int j = 1; j < cols; ++j)
        join(w, rows, j, rows, j + 1);
    graph_iter(rec.graph, t);
    gfx::set_visual_page(drawing);
}

void self_org_learning(self_org_setup_rec rec)
{
    // Brings the record into range before its values size the matrix or serve as divisors.
    rec = run_settings(rec);
    const bool henon = rec.dynam_system == henon_source;

    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(1, 5);
    con::printf("Press key to start (esc to cancel): \r\n");
    if (wait_key() == esc)
        return;

    float x = 0;
    float y = 0;
    if (henon) {
        // A copy takes the measured window, so the setup's own window survives unless
        // scale_from_data is set. The divergence check applies either way.
        graph_setup_rec box = rec.graph;
        if (!henon_pre_pass(rec, x, y, box))
            return;
        if (rec.graph.scale_from_data)
            rec.graph = box;
    }

    if (!graph_setup(rec.graph))
        return;
    draw_border(rec.graph);

    const int16_t rows = rec.lattice_rows;
    const int16_t cols = rec.lattice_cols;
    f_matrix3d w = matrix3d(1, rows, 1, cols, 1, 2);
    initialize_weights(w, 2, rows, cols);
    f_vector p = allocate_f_vector(1, 2);
    lattice_state s = start_state(rec);

    while (!con::key_waiting()) {
        // Counted first, so the first iteration is 1, and redraw and decay both see the number of
        // the current iteration.
        ++s.t;
        if (henon) {
            // The new point goes straight into p while x and y still hold the old one, and is then
            // copied back for the next step.
            henon_dynam_sys(rec.param_a, rec.param_b, x, y, &p[1], &p[2]);
            x = p[1];
            y = p[2];
        } else {
            p[1] = uniform_coordinate();
            p[2] = uniform_coordinate();
        }
        const winner_pos win = find_winner(w, rows, cols, p);
        update_box(w, rows, cols, p, win, s);
        // The redraw shows the weights after this update. Decay comes last, so an iteration uses
        // the step and radius it began with.
        if (redraw_due(s.t, rec.graph_frequency))
            write_graph_screen(rec, w, rows, cols, rec.net_color, s.t);
        decay(s, rec.iteration_interval);
    }

    // Takes the key that ended the loop; otherwise the wait after the prompt would return at once
    // and the final picture would vanish.
    wait_key();
    done_prompt();
    wait_key();
    gfx::close();
    free_f_vector(p, 1);
    free_matrix3d(w, 1, 1, 1);
    con::restore_text_mode();
}
