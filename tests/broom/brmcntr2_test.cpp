/*
 * Runs the broom game's control loop from title screen to game-over prompt on a scripted keyboard
 * with headless graphics, then checks the log, the screen and the number of passes. The fixture's
 * controller stands in for the player's: it records the state of each pass, asks a replaceable
 * policy for the force and predicts the next step, so that it can queue the Esc key or the
 * prompt's answer just when the loop will read it. Expected log rows are rebuilt with the same
 * dynamics function that the game uses and compared as text. Call numbers are counts of recorded
 * states, so tests that run several games must clear those records or count straight on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "broom/brmcntr2.hpp"
#include "broom/brmdyn.hpp"
#include "broom/brmgame.hpp"
#include "broom/brmgrph.hpp"
#include "setup_records/brmsetvr.hpp"
#include "broom/brmvars.hpp"
#include "console/console.hpp"
#include "console/headless.hpp"
#include "graphics/graphics.hpp"
#include "graphics/headless.hpp"
#include "runtime/random.hpp"
#include "support/scratch_dir.hpp"
#include "support/screen_rows.hpp"

namespace {

constexpr broom_state_rec rest{0.0f, 0.0f, 0.0f, 0.0f};

// The limits themselves count as outside. A NaN fails each comparison, so a state that has turned
// into NaN is out of bounds too.
bool in_bounds(const broom_state_rec& s)
{
    return s.x > -2.4f && s.x < 2.4f && s.theta > -1.57f && s.theta < 1.57f;
}

// Keeps the broom up indefinitely.
float balance(broom_state_rec s) { return s.x_dot + 20.0f * s.theta + 4.0f * s.theta_dot; }

// A game session: scratch directory, headless console and graphics, and a
// controller that records what it saw and scripts the keys that end games.
class Loop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller is a static function with no object of its own, so it finds the running
        // test through this pointer. It must be set before run().
        current = this;
        gfx::use_headless();
        initialize_brm_setup(&setup);
    }
    void TearDown() override
    {
        // The pump is set outside the fixture object, so it is removed here to keep it from
        // running in a later test.
        con::set_input_pump(nullptr);
        current = nullptr;
    }

    static float controller(broom_state_rec s)
    {
        Loop& t = *current;
        // Recorded before the policy runs, so inside a policy seen.size() is already the number of
        // the current call, counted from 1.
        t.seen.push_back(s);
        const int call = static_cast<int>(t.seen.size());
        const float f = t.policy(s);
        t.forces.push_back(f);
        broom_state_rec next;
        // Predicts the step the loop is about to make with this force, which tells one pass early
        // whether the game will end.
        new_broom_state(f, s, &next);
        // Esc read in this pass, or the step leaves the bounds: the game
        // ends after this pass and the game-over prompt reads next.
        const bool esc_pass = call == t.esc_read_at;
        if (esc_pass || !in_bounds(next)) {
            if (t.answers.empty()) {
                ADD_FAILURE() << "no answer left for the game-over prompt at call " << call;
            } else {
                // Keys are read one per pass, so an answer queued any earlier would be swallowed
                // by the game instead of reaching the prompt. Each game uses up one answer.
                t.session->keys(t.answers.front());
                t.answers.erase(t.answers.begin());
            }
        } else if (t.stop_at.count(call)) {
            // Esc is read in the following pass, which still makes a step: with stop_at 3 the key
            // is queued in call 3, call 4 is the last, and seen ends with 4 entries.
            t.session->keys("\x1b");
            t.esc_read_at = call + 1;
        }
        return f;
    }

    void run(const char* title = "Test") { control_system(title, setup, &Loop::controller); }

    std::string log() const { return dir.read("BROOM.DAT"); }
    // Iteration numbers of the log's rows.
    std::vector<int> logged_iterations() const
    {
        // The header line is dropped first. stoi skips the padding and stops at the blank after
        // the number, so the other columns and the carriage return do no harm.
        std::vector<int> out;
        std::istringstream in(log());
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            out.push_back(std::stoi(line));
        return out;
    }
    std::string row(int iteration) const
    {
        // State after iteration i is what call i saw; force of iteration i
        // came from call i - 1 (no pushes).
        char text[80];
        // Holds only for iterations from 2 up. For iteration 5 the state is seen[4] and the force
        // is forces[3]; for iteration 1 the force index would wrap round and at() would throw.
        const broom_state_rec& s = seen.at(static_cast<std::size_t>(iteration - 1));
        std::snprintf(text, sizeof text, "%4d  %7.4f  %7.4f  %7.4f\r\n", iteration, s.x, s.theta,
                      forces.at(static_cast<std::size_t>(iteration - 2)));
        return text;
    }

    static inline Loop* current = nullptr;
    test_support::ScratchDir dir;
    con::HeadlessSession session;
    tbrm_setup_rec setup{};
    std::function<float(broom_state_rec)> policy = balance;
    std::map<int, bool> stop_at;       // calls after which Esc is pressed
    std::vector<std::string> answers = {"n"};  // keys after each game
    // The call expected to read Esc. Calls count from 1, so -1 matches none.
    int esc_read_at = -1;
    std::vector<broom_state_rec> seen;
    std::vector<float> forces;
};

// Multiples of step up to and including last: every(5, 130) gives 5, 10, ... 130. The step must be
// positive, or the loop would not advance.
std::vector<int> every(int step, int last)
{
    std::vector<int> out;
    for (int i = step; i <= last; i += step)
        out.push_back(i);
    return out;
}

const std::string header = "Iters  X Pos   Theta  Force\r\n";

TEST_F(Loop, EscAtTheTitleScreenReturnsAtOnce)
{
    setup = {5.0f, 3.0f, 2.5f, 0.05f};
    session->keys("\x1b");
    run("'Broom Balance'");
    const char* rows[] = {
        "Random starting force magnitude:            5.00",
        "System controller force magnitude:          3.00",
        "User input force magnitude:                 2.50",
        "Zero Angle Tolerance:                       0.0500",
        "",
        "(Use Special - Game Setup menu to change)",
        "",
        "Press key to start (esc to cancel,",
        "      f to create output file BROOM.DAT):",
    };
    EXPECT_EQ(test_support::row(5), "                   Welcome to 'Broom Balance' !");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(test_support::row(8 + i), rows[i]) << "row " << 8 + i;
    // The low four bits of a text attribute are the foreground colour; the mask drops background
    // and blink.
    EXPECT_EQ(con::cell(19, 4).attr & 0x0f, con::yellow);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("BROOM.DAT")));
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics never started";
    EXPECT_EQ(session->elapsed().count(), 0);
}

TEST_F(Loop, OpeningPushGoesLeftWhateverTheGeneratorHeld)
{
    // Puts the generator in some other state first, so the check of its final state passes only if
    // the game seeds it itself.
    rt::srand(12345);
    policy = [](broom_state_rec) { return 0.0f; };
    stop_at = {{1, true}};
    session->keys("x");
    run();
    ASSERT_EQ(seen.size(), 2U);
    broom_state_rec after;
    new_broom_state(-5.0f, rest, &after);
    EXPECT_EQ(seen[0].x_dot, after.x_dot);
    EXPECT_EQ(seen[0].theta_dot, after.theta_dot);
    EXPECT_LT(seen[0].x_dot, 0.0f);
    EXPECT_EQ(rt::rand_state(), 22695478U) << "seeded with 1, one draw";
    EXPECT_EQ(session->elapsed().count(), 100) << "the single pause";
    EXPECT_FALSE(std::filesystem::exists(dir.file("BROOM.DAT")));
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics closed on return";
}

TEST_F(Loop, ArrowsPushOtherKeysAreIgnoredEscEndsAfterOneMoreStep)
{
    setup.user_force_incr = 2.5f;
    policy = [](broom_state_rec) { return 1.0f; };
    answers.clear();
    // Log every step from the first; the game's keys wait from the start and
    // are read one per pass.
    session->keys("f\r1\r\r").ext(con::scan::left).ext(con::scan::right).keys("q").ext(con::scan::f1).keys("\x1bn");
    run();
    EXPECT_EQ(seen.size(), 3U) << "passes 4, 5 and the Esc pass";
    // Step 1 is the opening push, steps 2 and 3 the Left and Right arrows at 2.5 each. In steps 4
    // to 6 q, F1 and Esc leave the force to the controller, hence three recorded calls.
    const float forces_by_step[] = {-5.0f, -2.5f, 2.5f, 1.0f, 1.0f, 1.0f};
    std::string want = header;
    broom_state_rec s = rest;
    for (int i = 1; i <= 6; ++i) {
        new_broom_state(forces_by_step[i - 1], s, &s);
        if (i == 1)
            continue;  // the opening step is never logged
        char text[80];
        std::snprintf(text, sizeof text, "%4d  %7.4f  %7.4f  %7.4f\r\n", i, s.x, s.theta, forces_by_step[i - 1]);
        want += text;
    }
    EXPECT_EQ(log(), want);
}

TEST_F(Loop, LogsWithTheInitialSettings)
{
    // Runs well past iteration 1000, so it is the limit of 200 rows, at one row in 5 iterations,
    // that ends the log and not the end of the game.
    stop_at = {{1100, true}};
    session->keys("f\r\r\r");
    run();
    const std::vector<int> its = logged_iterations();
    ASSERT_EQ(its.size(), 200U);
    for (std::size_t i = 0; i < its.size(); ++i)
        ASSERT_EQ(its[i], 5 * static_cast<int>(i + 1));
    const std::string text = log();
    EXPECT_EQ(text.substr(0, header.size() + row(5).size()), header + row(5));
    EXPECT_NE(text.find(row(1000)), std::string::npos);
}

TEST_F(Loop, LogsFromTheStartingIterationAtTheFrequency)
{
    struct Case {
        const char* keys;
        std::vector<int> iterations;
    };
    // Rows fall on multiples of the frequency after the starting iteration, not at steps counted
    // from it: from 100 at frequency 7 the first is 105, as 98 is too early.
    const Case cases[] = {
        {"f100\r7\r\r", {105, 112, 119, 126}},
        {"f\r-4\r3\r", {4, 8, 12}},     // a negative frequency counts by its size
        {"f\r0\r\r", every(5, 130)},  // frequency 0 is refused
        {"f\r\r0\r", {}},              // header only
    };
    for (const Case& c : cases) {
        // Call numbers come from seen.size(), so entries left from the last case would shift
        // stop_at, and the used-up answer has to be put back.
        seen.clear();
        forces.clear();
        answers = {"n"};
        esc_read_at = -1;
        stop_at = {{128, true}};  // the last pass is iteration 130
        session->keys(c.keys);
        run();
        EXPECT_EQ(logged_iterations(), c.iterations) << c.keys;
        EXPECT_EQ(log().substr(0, header.size()), header) << c.keys;
    }
}

TEST_F(Loop, RowCountAndSettingsCarryIntoTheNextGame)
{
    // Game 1 fills its 200 rows at frequency 3; game 2 keeps the count and
    // the settings.
    stop_at = {{700, true}, {710, true}};
    answers = {"yf\r\r\r", "n"};
    std::string title_rows;
    policy = [&](broom_state_rec s) {
        // Call 705 lies in the second game, when the text screen still holds that game's title
        // page with its setup questions.
        if (seen.size() == 705)
            for (int r = 1; r <= 25; ++r)
                title_rows += test_support::row(r) + "\n";
        return balance(s);
    };
    session->keys("f\r3\r\r");
    run();
    EXPECT_EQ(log(), header);
    EXPECT_NE(title_rows.find("Frequency of Output Points: 3"), std::string::npos) << title_rows;
}

// What the visual page showed the last time the console waited for a key.
struct Probe {
    static inline int prompt = 0;  // lit pixels of the game-over line
    static inline int note = 0;    // lit pixels of the line above the window
    static void pump()
    {
        // Without graphics there is no page to read. Returning early keeps the counts from the
        // last graphics prompt, so the test can read them after the game has closed graphics.
        if (gfx::page_pixel(0, 0, 0) < 0)
            return;
        prompt = count(20, window_bottom + 40);
        note = count(20, window_top - 20);
    }
    static int count(int x0, int y0)
    {
        // Covers a line of 56 characters of 8 by 8 pixels. Colour 0 counts as unlit.
        int n = 0;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 56 * 8; ++x)
                n += gfx::page_pixel(gfx::visual_page(), x, y) > 0;
        return n;
    }
};

TEST_F(Loop, GameOverPromptWaitsForLowerCaseYOrN)
{
    // Starts from -1 because 0 is a valid result for the note: a pump that never ran would
    // otherwise pass that check.
    Probe::prompt = Probe::note = -1;
    con::set_input_pump(&Probe::pump);
    stop_at = {{3, true}};
    answers = {"aYN\rn"};
    session->keys("x");
    run();  // any answer but y or n would leave the script short
    EXPECT_GT(Probe::prompt, 100) << "the prompt is on the page being shown";
    EXPECT_EQ(Probe::note, 0) << "no note when nothing failed";
    EXPECT_EQ(seen.size(), 4U);
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics closed";
    EXPECT_EQ(test_support::row(5), "") << "back on a cleared text screen";
}

TEST_F(Loop, OtherKeysAtTheTitleStartWithoutTheLog)
{
    struct Case {
        const char* what;
        std::function<void(con::HeadlessBackend&)> key;
    };
    const Case cases[] = {
        {"upper-case F", [](con::HeadlessBackend& b) { b.keys("F"); }},
        // Its second code is read in the first pass as an ordinary key, which
        // is ignored: the controller decides that step.
        {"Left arrow", [](con::HeadlessBackend& b) { b.ext(con::scan::left); }},
    };
    broom_state_rec after;
    new_broom_state(-5.0f, rest, &after);
    for (const Case& c : cases) {
        seen.clear();
        forces.clear();
        answers = {"n"};
        esc_read_at = -1;
        stop_at = {{2, true}};
        c.key(session.input());
        run();
        // Three calls show that the arrow's second code did not act as a push. If it had, the
        // controller would have been passed over in the first pass and seen[0] would be one step
        // further on.
        ASSERT_EQ(seen.size(), 3U) << c.what;
        EXPECT_EQ(seen[0].x_dot, after.x_dot) << c.what;
        EXPECT_EQ(seen[0].theta_dot, after.theta_dot) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("BROOM.DAT"))) << c.what;
    }
}

TEST_F(Loop, ALogThatCannotBeMadeOrWrittenLeavesTheGameRunningAndSaysSo)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& name);
    };
    // A directory of that name makes opening the file fail. A link to /dev/full opens normally,
    // but writes to it fail as on a full disk.
    const Case cases[] = {
        {"cannot be created: the note shows above the cart window during the game",
         [](const std::string& name) { std::filesystem::create_directory(name); }},
        {"cannot be written: the game-over page says the log is incomplete",
         [](const std::string& name) { std::filesystem::create_symlink("/dev/full", name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(dir.file("BROOM.DAT"));
        seen.clear();
        forces.clear();
        answers = {"n"};
        esc_read_at = -1;
        Probe::prompt = Probe::note = -1;
        con::set_input_pump(&Probe::pump);
        stop_at = {{20, true}};
        session->keys("f\r\r\r");
        run();
        EXPECT_EQ(seen.size(), 21U);
        EXPECT_GT(Probe::note, 100);
        EXPECT_GT(Probe::prompt, 100);
        // Removes the empty directory, or the link and not the device it points to, so the next
        // case can use the name.
        std::filesystem::remove(dir.file("BROOM.DAT"));
    }
}

TEST_F(Loop, TheCloseButtonEndsAGameAsEscAndAnswersNoAtTheGameOverPrompt)
{
    bool closed_at_end = false;
    policy = [this, &closed_at_end](broom_state_rec) {
        if (seen.size() == 3) {
            gfx::press_close_button();  // read as Esc in the next pass
        } else if (seen.size() == 4 && !closed_at_end) {
            closed_at_end = true;
            gfx::press_close_button();  // waits for the game-over prompt
        }
        return 0.0f;
    };
    // Set by hand because the close button, not stop_at, ends this game. It makes the controller
    // queue its answer in call 4.
    esc_read_at = 4;
    answers = {"x"};  // neither y nor n: only the close can answer
    session->keys("x");
    run();
    EXPECT_EQ(seen.size(), 4U) << "the close during the game ended it as Esc does";
    EXPECT_EQ(gfx::page_pixel(0, 0, 0), -1) << "graphics closed";
}

TEST_F(Loop, ControllerValuesOfAnySizeEndTheGameAtItsBounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float first : {std::nanf(""), inf, -inf, 1.0e30f, -1.0e30f}) {
        seen.clear();
        forces.clear();
        answers = {"n"};
        esc_read_at = -1;
        stop_at = {{50, true}};
        policy = [this, first](broom_state_rec) { return seen.size() == 1 ? first : 0.0f; };
        session->keys("f\r1\r\r");
        run();
        // A step moves the position by the old velocity, so a huge or NaN force changes only the
        // velocities at first and reaches x and theta one step later. The game therefore outlives
        // the first call, but not by much.
        EXPECT_LE(seen.size(), 3U) << first;
        EXPECT_EQ(log().substr(0, header.size()), header) << first;
    }
}

TEST(BroomGame, ABroomLeftAloneFallsAtTheAngleBound)
{
    test_support::ScratchDir dir;
    con::HeadlessSession session;
    gfx::use_headless();
    tbrm_setup_rec setup;
    initialize_brm_setup(&setup);
    // Expected log: the opening push, then no force until the broom passes
    // the angle bound.
    std::string want = header;
    broom_state_rec s;
    new_broom_state(-5.0f, rest, &s);
    int iteration = 1;
    // The bounds are tested before each step, so the step that crosses the angle bound still gets
    // its row, as in the game's log.
    while (in_bounds(s)) {
        new_broom_state(0.0f, s, &s);
        ++iteration;
        char text[80];
        std::snprintf(text, sizeof text, "%4d  %7.4f  %7.4f  %7.4f\r\n", iteration, s.x, s.theta, 0.0f);
        want += text;
    }
    ASSERT_GT(s.theta, 1.57f) << "falls to the right, away from the push";
    // Ignored letters keep the loop company; the rest go to the prompt.
    session->keys("f\r1\r32000\r" + std::string(500, 'a') + "n");
    broom_game(setup);
    EXPECT_EQ(dir.read("BROOM.DAT"), want);
    EXPECT_EQ(test_support::row(5), "");
}

TEST_F(Loop, CounterStopsAtItsTopAndLoggingWithIt)
{
    stop_at = {{33000, true}};
    session->keys("f32700\r1\r32767\r");
    run();
    const std::vector<int> its = logged_iterations();
    // Rows 32701 to 32767 make 67. The 33001 calls show that the game runs on after the counter
    // stops, without logging its last value again.
    ASSERT_EQ(its.size(), 67U);
    EXPECT_EQ(its.front(), 32701);
    EXPECT_EQ(its.back(), 32767);
    EXPECT_EQ(seen.size(), 33001U);
}

TEST(ControlSystemDeathTest, GraphicsThatCannotStartEndTheProgram)
{
    // A fresh process, so no earlier test has chosen headless graphics.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the changed environment does not reach the other
    // tests. Of the two keys, x starts the game without a log and k answers the prompt to exit.
    // The pattern is matched against the child's error output, where the screen is dumped on exit.
    EXPECT_EXIT(
        {
            ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            test_support::ScratchDir dir;
            con::HeadlessSession s;
            s->keys("xk");
            con::at_restore(test_support::dump_screen);
            tbrm_setup_rec setup;
            initialize_brm_setup(&setup);
            control_system("T", setup, zero_control);
        },
        testing::ExitedWithCode(1), "17\\|Graphics error \\(check BGI file\\)\\. *\n18\\|Press key to exit: *\n");
}

}  // namespace
