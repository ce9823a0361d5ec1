#include "broom/brmcntr2.hpp"

#include <cstdint>

#include "broom/brmgrph.hpp"
#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "graphics/graphics.hpp"
#include "runtime/random.hpp"
#include "runtime/textfile.hpp"
#include "util/prcs.hpp"

namespace {

constexpr float theta_bound = 1.57f;  // radians either side of upright
constexpr int opening_pause = 100;    // milliseconds before the opening step
constexpr int key_esc = 27;
constexpr int key_left = 75;   // extended code
constexpr int key_right = 77;  // extended code
constexpr const char* log_name = "BROOM.DAT";
constexpr const char* no_log_note = "BROOM.DAT could not be created: this game is not logged.";
constexpr const char* log_failed_note = "BROOM.DAT could not be written: this game's log is incomplete.";

// Kept across the games of one control_system call.
struct log_settings {
    int16_t start_iteration = 0;
    int16_t frequency = 5;
    // Caps the rows of the whole control_system call, since rows_written carries on from game to
    // game.
    int16_t max_points = 200;
    int16_t rows_written = 0;  // not reset by a new game
};

int title_screen(const char* title, const tbrm_setup_rec& setup)
{
    con::clear();
    con::text_color(con::yellow);
    con::goto_xy(20, 5);
    con::printf("Welcome to %s !\r\n", title);
    con::goto_xy(1, 8);
    con::printf("Random starting force magnitude:           %5.2f\r\n", setup.random_force);
    con::printf("System controller force magnitude:         %5.2f\r\n", setup.system_force_incr);
    con::printf("User input force magnitude:                %5.2f\r\n", setup.user_force_incr);
    con::printf("Zero Angle Tolerance:                      %7.4f\r\n", setup.zero_theta_tolerance);
    con::printf("\r\n");
    con::printf("(Use Special - Game Setup menu to change)\r\n");
    con::printf("\r\n");
    con::printf("Press key to start (esc to cancel, \r\n");
    con::printf("      f to create output file BROOM.DAT): ");
    // An extended key leaves its second code waiting for the first step.
    return con::get_key();
}

void ask_log_settings(log_settings& log)
{
    con::printf("\r\nDefault values for iteration data collection: ");
    con::printf("\r\nStarting Iteration: %d", log.start_iteration);
    con::printf("\r\nFrequency of Output Points: %d", log.frequency);
    con::printf("\r\nMax Output Points: %d\n", log.max_points);
    con::printf("\r\n(Hit 'Enter' for default values)\n");
    con::printf("\r\nEnter new starting iteration: ");
    cget_int(6, &log.start_iteration);
    con::printf("\r\nEnter new frequency: ");
    // The frequency divides the iteration number: 0 is refused.
    int16_t frequency = log.frequency;
    cget_int(4, &frequency);
    // Read into a copy above, so a refused 0 leaves the earlier frequency in force.
    if (frequency != 0)
        log.frequency = frequency;
    con::printf("\r\nEnter new max output points: ");
    cget_int(6, &log.max_points);
}

void start_graphics()
{
    if (gfx::register_driver() < 0) {
        con::printf("\r\nGraphics registration error.");
        con::get_key();
        con::fatal_exit(1);
    }
    int driver = gfx::detect;
    int detected_mode = 0;
    gfx::start(driver, detected_mode);
    if (gfx::result() != gfx::ok) {
        con::printf("\r\n");
        con::printf("Graphics error (check BGI file).\r\n");
        con::printf("Press key to exit: ");
        con::get_key();
        con::fatal_exit(1);
    }
    int16_t mode = static_cast<int16_t>(detected_mode);
    set_video_mode_and_colors(static_cast<int16_t>(driver), &mode);
    set_pixel_positions();
}

bool in_bounds(const broom_state_rec& s)
{
    // Strict tests, so a NaN state ends the game too.
    return s.x > x_pos_min && s.x < x_pos_max && s.theta > -theta_bound && s.theta < theta_bound;
}

// One game from the start position to its end.
void play(const tbrm_setup_rec& setup, controller_fn controller, rt::TextFile* log_file, log_settings& log)
{
    int16_t iteration = 0;
    // Advanced by write_brm_graph_screen on each call to alternate the two pages, so it has to
    // last the whole game.
    int16_t page = 0;
    broom_state_rec state;
    set_broom_at_start_position(&state);
    write_brm_graph_screen(state.x, state.theta, 0.0f, iteration, &page);

    // The fixed seed gives every game an opening push of the same sign.
    rt::srand(1);
    const float r = frand();
    float force = r > 0.5f ? setup.random_force : -setup.random_force;
    con::delay_ms(opening_pause);

    // The opening push is step 1 and comes before the log header, so no row records it; the loop's
    // first step is number 2.
    new_broom_state(force, state, &state);
    iteration = 1;
    write_brm_graph_screen(state.x, state.theta, force, iteration, &page);
    bool quit = false;
    if (log_file)
        log_file->puts("Iters  X Pos   Theta  Force\n");

    // The 16-bit counter stops at its top; logging stops with it, since the
    // iteration numbers of the rows would repeat.
    bool counting = true;
    while (in_bounds(state) && !quit) {
        if (iteration < INT16_MAX)
            ++iteration;
        else
            counting = false;
        bool pushed = false;
        // At most one key is taken per step; further keys wait for later steps. An arrow key
        // arrives as 0 followed by its code, which takes two reads.
        if (con::key_waiting()) {
            int key = con::get_key();
            if (key == 0) {
                key = con::get_key();
                if (key == key_left) {
                    force = -setup.user_force_incr;
                    pushed = true;
                } else if (key == key_right) {
                    force = setup.user_force_incr;
                    pushed = true;
                }
            }
            // Esc does not cut the step short: it is still computed and drawn, and the loop test
            // then ends the game.
            if (key == key_esc)
                quit = true;
        }
        // An arrow key replaces the controller for this step alone; the next step without one asks
        // the controller again.
        if (!pushed)
            force = controller(state);
        new_broom_state(force, state, &state);
        write_brm_graph_screen(state.x, state.theta, force, iteration, &page);
        // With the default settings, rows fall on iterations 5, 10, 15 and so on, and the 200 rows
        // are used up at iteration 1000. With a start of 10 and a frequency of 5 the first row is
        // 15, as 10 > 10 fails.
        if (log_file && counting && iteration % log.frequency == 0 && iteration > log.start_iteration &&
            log.rows_written < log.max_points) {
            log_file->printf("%4d  %7.4f  %7.4f  %7.4f\n", iteration, state.x, state.theta, force);
            ++log.rows_written;
        }
    }
}

// 'y' or 'n', asked on the page being shown.
// note, when given, goes where the frame's note stands.
int game_over_prompt(const char* note)
{
    gfx::set_active_page(gfx::visual_page());
    gfx::set_text_style(gfx::Direction::horizontal);
    gfx::set_text_justify(gfx::HJustify::left, gfx::VJustify::top);
    gfx::set_color(text_color);
    if (note)
        gfx::out_text_xy(20, window_top - 20, note);
    gfx::out_text_xy(20, window_bottom + 40, "Game over!  Try again? y/n: ");
    for (;;) {
        const int key = wait_key();
        if (key == 'y' || key == 'n')
            return key;
    }
}

}  // namespace

void control_system(const char* title, tbrm_setup_rec setup, controller_fn controller)
{
    log_settings log;
    for (;;) {
        const int key = title_screen(title, setup);
        if (key == key_esc)
            return;
        const bool log_chosen = key == 'f';
        if (log_chosen)
            ask_log_settings(log);

        start_graphics();
        rt::TextFile log_file;
        // Written in place as the game goes: an interrupted game keeps its log.
        if (log_chosen && !log_file.open(log_name, rt::TextFile::Mode::write_in_place))
            set_frame_note(no_log_note);
        play(setup, controller, log_file.is_open() ? &log_file : nullptr, log);
        const bool logged = !log_file.is_open() || log_file.commit();
        const int answer = game_over_prompt(logged ? nullptr : log_failed_note);
        set_frame_note(nullptr);
        gfx::close();
        con::restore_text_mode();
        if (answer == 'n')
            return;
    }
}
