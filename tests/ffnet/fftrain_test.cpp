/*
 * Drives the train-from-file procedure end to end on small files in a scratch directory, with
 * scripted keys in place of a user. The TrainFromFile tests queue the keys that a path should
 * consume, call train_network_from_data with a training function of their own choice, and then
 * look at the screen, the leftover keys and the files. Because the training function is a
 * parameter, a counting stub can show that a refused run never trains, and a wrapper can bound a
 * real run. The last test calls standard_data_input directly, without the procedure around it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/console.hpp"
#include "ffnet/fftrain.hpp"
#include "fixture.hpp"
#include "runtime/heap.hpp"
#include "runtime/random.hpp"

namespace {

using ffnet_test::make_setup;
using ffnet_test::PromptSession;
using ffnet_test::row;
using ffnet_test::ScratchDir;
using ffnet_test::set_name;

// Exclusive or of two inputs in 0..1, the output 0 or 1, "%8.3f" lines.
std::string xor_file()
{
    // The two inputs come first and the output last, in the minima, in the maxima and in every
    // item, one value per line.
    std::string s = "  2   1\r\nminimum\r\n   0.000\r\n   0.000\r\n   0.000\r\n"
                    "maximum\r\n   1.000\r\n   1.000\r\n   1.000\r\ntraining data\r\n";
    // Four items of three 10-byte lines make 120 data bytes, and 120 / (3 * 10) gives the reader
    // its count of 4.
    const int items[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const auto& item : items)
        for (int v : item) {
            char line[16];
            std::snprintf(line, sizeof line, "%8.3f\r\n", static_cast<double>(v));
            s += line;
        }
    return s;
}

// A 2-4-1 network set up to learn exclusive or from xor.trn and save to out.wts. The files are
// opened by bare name, so dir has to live as long as the test uses them.
struct Fixture {
    ScratchDir dir;
    ff_setup_rec setup = make_setup(2, 4, 1);
    Fixture()
    {
        dir.write("xor.trn", xor_file());
        set_name(setup.training_file_name, "xor.trn");
        set_name(setup.out_weights_file_name, "out.wts");
        setup.shuffle = 0;
    }
};

int trained_runs = 0;
// Stands in for the training function and leaves the weights untouched, so a test can tell whether
// the procedure got as far as training. Tests reset the counter before each call.
void count_run(ff_setup_rec, weights_rec, training_set_rec, data_input_fn) { ++trained_runs; }

// Training that a key stops after a generous number of items, so a network
// that does not converge fails the test instead of hanging it.
constexpr int item_cap = 4 * 20000;
// These are globals because the data input function has no parameter for a context;
// capped_training resets both before each run.
int items_fed = 0;
bool capped = false;
void capped_input(ff_setup_rec setup, training_set_rec ts, int16_t item, f_vector inputs, f_vector targets)
{
    standard_data_input(setup, ts, item, inputs, targets);
    // The test for equality pushes the key just once, even if more items are fed before the
    // training loop looks for it. The cap is a multiple of four, so it falls on the last item of
    // pass 20000.
    if (++items_fed == item_cap) {
        capped = true;
        // The key must be pushed, not scripted: the session's poll for a waiting key ignores
        // scripted keys.
        con::push_key('q', 16);
    }
}
// Ignores the data input function it is handed and trains through capped_input instead, which
// still delivers the standard data.
void capped_training(ff_setup_rec setup, weights_rec w, training_set_rec ts, data_input_fn)
{
    items_fed = 0;
    capped = false;
    backpropagation_training(setup, w, ts, capped_input);
}

TEST(TrainFromFile, BlankNamesAndTheOverwriteWarning)
{
    struct Case {
        const char* what;
        const char* out_name;
        const char* training_name;
        boolean from_file;
        const char* keys;
        int row4, row5;  // rows holding the two lines shown last
        const char* line4;
        const char* line5;
    };
    const Case cases[] = {
        {"both blank", "", "", 0, "k", 4, 5, "Output weights file name is blank.", "Press key to cancel:"},
        {"training name blank", "out.wts", "", 0, "k", 4, 5, "Training file name is blank.", "Press key to cancel:"},
        {"Esc at the warning", "out.wts", "absent.trn", 0, "\x1b", 4, 6, "Input weights file will not be used.",
         "File out.wts will be created/overwritten with new weights."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No training or weights file is written here, since these paths must end before one is
        // opened.
        ScratchDir dir;
        PromptSession s;
        ff_setup_rec setup = make_setup(2, 4, 1);
        set_name(setup.out_weights_file_name, c.out_name);
        set_name(setup.training_file_name, c.training_name);
        setup.in_weights_from_file = c.from_file;
        s->keys(c.keys);
        trained_runs = 0;
        train_network_from_data(setup, count_run);
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_EQ(trained_runs, 0);
        EXPECT_EQ(row(1), "Feedforward Neural Network Training Procedure");
        EXPECT_EQ(row(c.row4), c.line4);
        EXPECT_EQ(row(c.row5), c.line5);
        // The mask keeps the foreground colour and drops the background bits.
        EXPECT_EQ(con::current_attr() & 0x0f, con::yellow) << "the text mode is not restored on these paths";
    }
}

TEST(TrainFromFile, TrainsXorToConvergenceAndSavesTheWeights)
{
    Fixture f;
    PromptSession s;
    // A fixed seed makes the random starting weights, and so the convergence, repeatable.
    rt::srand(1);
    s->keys("yk");  // the warning, the reader's prompt
    s->keys("k");   // the summary
    // Sampled after the fixture and session exist, so that equality afterwards means the procedure
    // released whatever it allocated itself.
    const std::size_t blocks = rt::live_blocks();
    train_network_from_data(f.setup, capped_training);
    EXPECT_EQ(rt::live_blocks(), blocks);
    EXPECT_EQ(s->pending(), 0u);
    ASSERT_FALSE(capped) << "no convergence";
    // One recorded screen per key: the warning, the reader's prompt and the summary. The size is
    // asserted because the lines below index into the list.
    ASSERT_EQ(s->waits.size(), 3u);
    EXPECT_EQ(s->waits[0][6], "File out.wts will be created/overwritten with new weights.");
    EXPECT_EQ(s->waits[1][17], "4 training items processed.");
    EXPECT_EQ(s->waits[2][6], "High water mark:   4 out of   4.");
    EXPECT_EQ(s->waits[2][15], "Weights saved to file: out.wts");
    EXPECT_EQ(con::current_attr(), con::lightgray) << "text mode restored";

    // The saved network gets every item within the threshold.
    ff_setup_rec run = f.setup;
    set_name(run.in_weights_file_name, "out.wts");
    weights_rec w{};
    // The record starts zeroed, so read_weights allocates the matrices and this test has to free
    // them.
    ASSERT_EQ(read_weights(&w, run), 1);
    s->keys("k");
    training_set_rec ts{};
    ASSERT_EQ(process_training_file("xor.trn", 2, 1, &ts), 1);
    // The items must be scaled with the same ranges that were used in training, or the saved
    // weights would see different inputs.
    normalize_training_set(2, 1, run.norm_in_range, run.norm_in_min, run.norm_out_range, run.norm_out_min, ts);
    network_rec net{};
    allocate_network(run, &net);
    f_vector target = allocate_f_vector(1, 1);
    for (int16_t item = 1; item <= 4; ++item) {
        standard_data_input(run, ts, item, net.inputs, target);
        feedforward(net, w, run);
        EXPECT_LE(ff_error(target, net.outputs, run), run.error_threshold) << item;
    }
    free_f_vector(target, 1);
    free_network(&net);
    free_training_pointers(&ts);
    free_weights(&w);
}

TEST(TrainFromFile, StartsFromTheInputWeightsFile)
{
    Fixture f;
    PromptSession s;
    // Weights that are right for every item at a loose threshold: training
    // ends after one pass without a change, so out.wts repeats in.wts.
    f.setup.error_threshold = 1.0f;
    weights_rec w = allocate_network_weights(f.setup);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            w.in_weights[i][j] = i * 0.25 - j * 0.125;
    for (int j = 1; j <= 4; ++j)
        w.out_weights[j][1] = j * -0.5;
    ASSERT_EQ(write_weights(w, "in.wts", f.setup), 1);
    free_weights(&w);
    f.setup.in_weights_from_file = 1;
    set_name(f.setup.in_weights_file_name, "in.wts");
    s->keys("kk");  // the reader's prompt, the summary: no warning
    // With input weights from a file there is no overwrite warning, hence two recorded screens
    // where a run with new weights has three.
    train_network_from_data(f.setup, backpropagation_training);
    EXPECT_EQ(s->pending(), 0u);
    ASSERT_EQ(s->waits.size(), 2u);
    EXPECT_EQ(s->waits[1][6], "High water mark:   4 out of   4.");
    // Both files come from the same setup, so headers and weights can be compared byte for byte.
    EXPECT_EQ(f.dir.read("out.wts"), f.dir.read("in.wts"));
}

TEST(TrainFromFile, FailuresFreeEverythingAndTrainNothing)
{
    struct Case {
        const char* what;
        int weights_hidden;  // hidden count of in.wts; 0: no input weights file used
        const char* training;
        const char* keys;
    };
    // Each key string covers just the prompts on its path. For wrong.trn, y accepts the warning
    // and k answers the message that its 3 inputs disagree with the setup's 2.
    const Case cases[] = {
        {"input weights for another hidden count", 5, "xor.trn", "kk"},
        {"training file that does not fit", 0, "wrong.trn", "yk"},
        {"Esc at the reader's prompt", 0, "xor.trn", "y\x1b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.dir.write("wrong.trn", "  3   1\r\n");
        PromptSession s;
        if (c.weights_hidden) {
            // The copy changes only the hidden count, so in.wts is a valid file for 5 hidden nodes
            // while the setup under test still has 4.
            ff_setup_rec other = f.setup;
            other.no_of_hidden = static_cast<int16_t>(c.weights_hidden);
            weights_rec w = initialize_weights(other, 1);
            ASSERT_EQ(write_weights(w, "in.wts", other), 1);
            free_weights(&w);
            f.setup.in_weights_from_file = 1;
            set_name(f.setup.in_weights_file_name, "in.wts");
        }
        set_name(f.setup.training_file_name, c.training);
        s->keys(c.keys);
        trained_runs = 0;
        // Taken after the helper weights are freed, so they do not distort the comparison.
        const std::size_t blocks = rt::live_blocks();
        train_network_from_data(f.setup, count_run);
        EXPECT_EQ(rt::live_blocks(), blocks);
        EXPECT_EQ(s->pending(), 0u);
        EXPECT_EQ(trained_runs, 0);
        // A failed run must not create the output file, which would destroy weights saved there
        // earlier.
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("out.wts")));
        EXPECT_EQ(con::current_attr(), con::lightgray);
    }
}

TEST(TrainFromFile, NoItemsStillSavesTheStartingWeights)
{
    Fixture f;
    // The file ends right after its third header, which counts as zero items and not as an error.
    f.dir.write("none.trn", "  2   1\r\nminimum\r\n0\r\n0\r\n0\r\nmaximum\r\n1\r\n1\r\n1\r\ntraining data\r\n");
    set_name(f.setup.training_file_name, "none.trn");
    PromptSession s;
    s->keys("ykk");
    train_network_from_data(f.setup, backpropagation_training);
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_EQ(s->waits.back()[6], "High water mark:   0 out of   0.");
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("out.wts")));
}

TEST(StandardDataInput, HandsOutNormalisedInputsAndTargets)
{
    Fixture f;
    PromptSession s;
    s->keys("k");
    training_set_rec ts{};
    ASSERT_EQ(process_training_file("xor.trn", 2, 1, &ts), 1);
    normalize_training_set(2, 1, 10.0f, -5.0f, 0.95f, 0.05f, ts);
    f_vector in = allocate_f_vector(1, 2);
    f_vector target = allocate_f_vector(1, 1);
    // Item 3 is 1, 0 with target 1. With range 10 and minimum -5 the inputs become 1 * 10 - 5 = 5
    // and 0 * 10 - 5 = -5.
    standard_data_input(f.setup, ts, 3, in, target);
    EXPECT_EQ(in[1], 5.0f);
    EXPECT_EQ(in[2], -5.0f);
    EXPECT_EQ(target[1], 1.0f);  // the raw target is 1
    EXPECT_EQ(ts.targets[3][1], 1.0f);
    // Item 1 tells the two kinds of target apart: its raw target is 0 and its normalised one 0 *
    // 0.95 + 0.05 = 0.05, whereas for item 3 both are 1.
    standard_data_input(f.setup, ts, 1, in, target);
    EXPECT_EQ(target[1], 0.05f);
    free_f_vector(in, 1);
    free_f_vector(target, 1);
    free_training_pointers(&ts);
}

}  // namespace
