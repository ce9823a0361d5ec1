/*
 * Checks backpropagation on small networks with activations set by hand, then against a numerical
 * gradient, and finally drives the whole training loop. The loop tests pair a PromptSession, which
 * answers prompts and keeps the screens shown, with a TrainingRun, which owns the weights and a
 * scratch directory. Training calls feed_input, which records each item in the global feed and may
 * push the key that ends the run. Building a TrainingRun resets feed, so a test sets its fields
 * only afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "ffnet/ffbackpr.hpp"
#include "fixture.hpp"
#include "runtime/heap.hpp"
#include "support/size_limit.hpp"

namespace {

using ffnet_test::make_setup;
using ffnet_test::PromptSession;
using ffnet_test::ScratchDir;
using ffnet_test::set_name;

struct Net {
    ff_setup_rec setup;
    network_rec net{};
    weights_rec w{};
    weights_rec prev{};
    f_vector target;
    explicit Net(ff_setup_rec s) : setup(s)
    {
        allocate_network(setup, &net);
        w = allocate_network_weights(setup);
        prev = allocate_network_weights(setup);
        target = allocate_f_vector(1, setup.no_of_outputs);
        // The row after the last input holds the bias weights: with one input, row 2 is the bias.
        for (int i = 1; i <= setup.no_of_inputs + 1; ++i)
            for (int j = 1; j <= setup.no_of_hidden; ++j)
                w.in_weights[i][j] = prev.in_weights[i][j] = 0.0;
        for (int j = 1; j <= setup.no_of_hidden; ++j)
            for (int k = 1; k <= setup.no_of_outputs; ++k)
                w.out_weights[j][k] = prev.out_weights[j][k] = 0.0;
    }
    // A copy would share the allocations, and two destructors would free them twice. hand_net can
    // still return a Net, as C++17 builds the returned value directly in the caller's variable.
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;
    ~Net()
    {
        free_network(&net);
        free_weights(&w);
        free_weights(&prev);
        free_f_vector(target, 1);
    }
};

// One input, one hidden node, one output, with activations set by hand:
// x = 2 (bias 1), h = 0.5, o = 0.75, t = 1, so e = 0.25.
Net hand_net(boolean sigmoid_output)
{
    ff_setup_rec s = make_setup(1, 1, 1);
    s.sigmoid_output = sigmoid_output;
    s.alpha = 0.5f;
    s.learning_rate = 0.5f;
    return Net(s);
}

TEST(Backpropagation, OneUpdateByHand)
{
    struct Case {
        boolean sigmoid_output;
        // Each weight becomes w + rate * ((1 - alpha) * term + alpha * previous). For w1 in the
        // sigmoid case: 0.1 + 0.5 * (0.005859375 + 0.125) = 0.1654296875.
        double w1, bias, w2;  // weights after the update
        // What stays in prev is the new term before blending and before the learning rate, so
        // momentum reaches back one update only.
        float p1, pbias, p2;  // raw terms kept
    };
    // Linear: the hidden term 2 x 0.125 x 0.25 and the output term 0.25 x 0.5,
    // each times 0.1 in single precision.
    const float lin_p1 = static_cast<float>(0.0625f * 0.1);
    const float lin_pb = static_cast<float>(0.03125f * 0.1);
    const float lin_p2 = static_cast<float>(0.125f * 0.1);
    // EXPECT_EQ compares exactly, so these sums must repeat the precision of the update. The
    // sigmoid terms are exact in binary; 0.1 is not, hence the float constants and 0.5f in the
    // linear row.
    const Case cases[] = {
        // delta = 0.25 x 0.5 x 0.75 x 0.25 = 0.0234375; hidden terms 2 delta / 4
        // and delta / 4; output term 0.25 x 0.5 x 0.1875.
        {boolean_true, 0.1 + 0.5 * (0.5 * 0.01171875 + 0.5 * 0.25), -0.2 + 0.5 * (0.5 * 0.005859375),
         0.5 + 0.5 * (0.5 * 0.0234375 + 0.5 * 0.125), 0.01171875f, 0.005859375f, 0.0234375f},
        {boolean_false, 0.1 + 0.5 * (0.5f * lin_p1 + 0.5 * 0.25), -0.2 + 0.5 * (0.5f * lin_pb),
         0.5 + 0.5 * (0.5f * lin_p2 + 0.5 * 0.125), lin_p1, lin_pb, lin_p2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sigmoid_output);
        Net n = hand_net(c.sigmoid_output);
        n.w.in_weights[1][1] = 0.1;
        n.w.in_weights[2][1] = -0.2;
        n.w.out_weights[1][1] = 0.5;
        n.prev.in_weights[1][1] = 0.25;
        n.prev.out_weights[1][1] = 0.125;
        n.net.inputs[1] = 2.0f;
        n.net.inputs[2] = 1.0f;
        n.net.hidden[1] = 0.5;
        n.net.outputs[1] = 0.75f;
        n.target[1] = 1.0f;
        // The hidden terms must use the output weight from before this call, 0.5. In the sigmoid
        // case, updating it first would give about 0.537 and another p1.
        backpropagation(n.net, n.target, n.w, n.prev, n.setup);
        EXPECT_EQ(n.w.in_weights[1][1], c.w1);
        EXPECT_EQ(n.w.in_weights[2][1], c.bias);
        EXPECT_EQ(n.w.out_weights[1][1], c.w2);
        EXPECT_EQ(n.prev.in_weights[1][1], c.p1);
        EXPECT_EQ(n.prev.in_weights[2][1], c.pbias);
        EXPECT_EQ(n.prev.out_weights[1][1], c.p2);
    }
}

TEST(Backpropagation, MomentumZeroAppliesTheTermAndOneOnlyThePrevious)
{
    // The two ends of the blend: alpha 0 takes the output weight from 0.5 to 0.5 + 0.5 * 0.0234375
    // = 0.51171875, alpha 1 leaves it alone but still stores the term.
    for (float alpha : {0.0f, 1.0f}) {
        SCOPED_TRACE(alpha);
        Net n = hand_net(boolean_true);
        n.setup.alpha = alpha;
        n.w.out_weights[1][1] = 0.5;
        n.net.inputs[1] = 2.0f;
        n.net.hidden[1] = 0.5;
        n.net.outputs[1] = 0.75f;
        n.target[1] = 1.0f;
        backpropagation(n.net, n.target, n.w, n.prev, n.setup);
        // Previous terms all 0: with alpha 1 the first update changes nothing.
        EXPECT_EQ(n.w.in_weights[1][1], alpha == 0 ? 0.5 * 0.01171875 : 0.0);
        EXPECT_EQ(n.w.out_weights[1][1], alpha == 0 ? 0.5 + 0.5 * 0.0234375 : 0.5);
        EXPECT_EQ(n.prev.out_weights[1][1], 0.0234375);
    }
}

// The factor 0.5 cancels the 2 from the square, so the slope by an output is output minus target.
// feedforward leaves the activations in n.net, where backpropagation picks them up.
double half_squared_error(Net& n)
{
    feedforward(n.net, n.w, n.setup);
    double e = 0;
    for (int k = 1; k <= n.setup.no_of_outputs; ++k)
        e += 0.5 * std::pow(static_cast<double>(n.target[k]) - n.net.outputs[k], 2);
    return e;
}

// With alpha 0 and a logistic output the change is eta g, and g must be
// minus the derivative of the squared error: both layers, bias row included.
TEST(Backpropagation, ChangeFollowsTheNegativeGradient)
{
    ff_setup_rec s = make_setup(3, 4, 2);
    s.alpha = 0.0f;
    s.learning_rate = 1.0f;
    Net n(s);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            n.w.in_weights[i][j] = std::sin(3.0 * i + j);
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 2; ++k)
            n.w.out_weights[j][k] = std::cos(2.0 * j + 5.0 * k);
    const float x[] = {0.7f, -1.3f, 0.4f};
    n.target[1] = 0.95f;
    n.target[2] = 0.05f;
    struct Pick {
        bool input_layer;
        int a, b;
    };
    const Pick picks[] = {{true, 1, 1}, {true, 2, 3}, {true, 3, 4}, {true, 4, 2}, {false, 1, 1}, {false, 3, 2}, {false, 4, 1}};
    for (const Pick& p : picks) {
        SCOPED_TRACE(testing::Message() << (p.input_layer ? "in " : "out ") << p.a << "," << p.b);
        d_matrix2d m = p.input_layer ? n.w.in_weights : n.w.out_weights;
        const double w0 = m[p.a][p.b];
        constexpr double eps = 1e-3;
        for (int i = 0; i < 3; ++i)
            n.net.inputs[i + 1] = x[i];
        m[p.a][p.b] = w0 + eps;
        const double up = half_squared_error(n);
        m[p.a][p.b] = w0 - eps;
        const double down = half_squared_error(n);
        m[p.a][p.b] = w0;
        // Central difference: measuring on both sides of w0 cancels the first-order error in eps.
        // The minus sign gives the direction that lowers the error.
        const double descent = -(up - down) / (2 * eps);

        // backpropagation changes the other weights too, so both matrices are saved and put back
        // before the next pick.
        weights_rec copy = allocate_network_weights(s);
        move_2d_double(n.w.in_weights, copy.in_weights, 4, 4);
        move_2d_double(n.w.out_weights, copy.out_weights, 4, 2);
        // Called for its side effect: the activations still belong to w0 - eps and must be
        // computed afresh at w0.
        half_squared_error(n);
        backpropagation(n.net, n.target, n.w, n.prev, s);
        const double change = m[p.a][p.b] - w0;
        // With a slope near 0, an update that did nothing would pass the next check through its
        // absolute tolerance of 5e-5.
        EXPECT_GT(std::fabs(descent), 1e-3) << "a weight that matters";
        EXPECT_NEAR(change, descent, 2e-2 * std::fabs(descent) + 5e-5);
        move_2d_double(copy.in_weights, n.w.in_weights, 4, 4);
        move_2d_double(copy.out_weights, n.w.out_weights, 4, 2);
        free_weights(&copy);
    }
}

// Items for the training loop: inputs 1..4 of two inputs and one output.
// The source counts its calls and can press a key at a chosen call.
struct Feed {
    std::vector<int> items;  // every item handed out, in order
    int key_at_call = 0;     // 1-based call that pushes a key; 0 none
    std::string watch_file;  // noted when it first exists
    int file_seen_at_call = 0;
};
// Global because feed_input is passed as a plain function and its parameters have no room for a
// test's own state.
Feed feed;

// Items 1 to 4 give first inputs -0.5, 0, 0.5 and 1. The second input and the target depend on
// whether the item is odd: item 3 yields 1 and 0.95.
void feed_input(ff_setup_rec, training_set_rec, int16_t item, f_vector inputs, f_vector targets)
{
    feed.items.push_back(item);
    const int call = static_cast<int>(feed.items.size());
    inputs[1] = item * 0.5f - 1.0f;
    inputs[2] = item % 2 ? 1.0f : -1.0f;
    targets[1] = item % 2 ? 0.95f : 0.05f;
    if (call == feed.key_at_call)
        con::push_key('q', 16);
    // The file is looked for only while an item is fetched, so a save made between two passes is
    // noticed at the first item of the later one.
    if (!feed.file_seen_at_call && !feed.watch_file.empty() && std::filesystem::exists(feed.watch_file))
        feed.file_seen_at_call = call;
}

// One training run with random starting weights. Tests create the PromptSession first, since
// initialize_weights writes its progress to the screen.
struct TrainingRun {
    ScratchDir dir;
    ff_setup_rec setup = make_setup(2, 3, 1);
    weights_rec w{};
    training_set_rec ts{};
    TrainingRun(int items, int starting_iteration = 0)
    {
        feed = Feed{};
        set_name(setup.out_weights_file_name, dir.file("out.wts"));
        setup.shuffle = 0;
        setup.starting_iteration = static_cast<int16_t>(starting_iteration);
        setup.error_threshold = 0.0f;  // every item wrong, until a key stops it
        w = initialize_weights(setup, 1);
        ts.no_of_items = static_cast<int16_t>(items);
    }
    ~TrainingRun() { free_weights(&w); }
    // The division drops an unfinished pass. It needs at least one item, or it would divide by
    // zero.
    int passes() const { return static_cast<int>(feed.items.size()) / ts.no_of_items; }
};

// The summary screen, which step 6 clears once its key has been read.
const ffnet_test::PromptBackend::Screen& last_wait(PromptSession& s) { return s->waits.back(); }

TEST(Training, NoItemsRunsNoPassAndSavesTheWeights)
{
    PromptSession s;
    TrainingRun r(0, 41);
    s->keys("k");
    const std::size_t blocks = rt::live_blocks();
    backpropagation_training(r.setup, r.w, r.ts, feed_input);
    EXPECT_EQ(rt::live_blocks(), blocks);
    ASSERT_EQ(s->waits.size(), 1u);
    EXPECT_EQ(last_wait(s)[4], "Total number of iterations used: 41");
    EXPECT_EQ(last_wait(s)[6], "High water mark:   0 out of   0.");
    EXPECT_EQ(last_wait(s)[15], "Weights saved to file: " + r.dir.file("out.wts"));
    EXPECT_EQ(last_wait(s)[17], "Press key to clear:");
    EXPECT_TRUE(feed.items.empty());
    EXPECT_EQ(ffnet_test::row(4), "") << "cleared at the end";

    ff_setup_rec in = r.setup;
    set_name(in.in_weights_file_name, r.dir.file("out.wts"));
    weights_rec back{};
    ASSERT_EQ(read_weights(&back, in), 1);
    // The file holds 15 significant digits, so the last bits of a weight may differ.
    EXPECT_NEAR(back.in_weights[2][3], r.w.in_weights[2][3], 1e-14);
    free_weights(&back);
}

TEST(Training, AKeyEndsTrainingAfterThePassAndIsConsumed)
{
    PromptSession s;
    TrainingRun r(4);
    feed.key_at_call = 6;  // second item of the second pass
    // The queued k is for the summary screen. It does not count as the key that stops training, or
    // the run would end after its first pass.
    s->keys("k");
    backpropagation_training(r.setup, r.w, r.ts, feed_input);
    // The key arrives at call 6, yet the pass goes on to call 8: keys take effect between passes.
    EXPECT_EQ(r.passes(), 2);
    EXPECT_EQ(feed.items, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4})) << "shuffle off: 1..n every pass";
    EXPECT_EQ(last_wait(s)[4], "Total number of iterations used: 2");
    EXPECT_EQ(last_wait(s)[6], "High water mark:   0 out of   4.");
    EXPECT_EQ(s->pending(), 0u);
    EXPECT_FALSE(con::key_waiting()) << "the key that stopped training is not left behind";
}

TEST(Training, CheckpointsAtEveryHundredthPass)
{
    struct Case {
        int starting_iteration;
        int checkpoint_pass;  // passes of this run until the file appears
    };
    // The hundreds are counted from the starting iteration: 250 + 50 = 300, so the second run
    // saves at its pass 50.
    for (const Case& c : {Case{0, 100}, Case{250, 50}}) {
        SCOPED_TRACE(c.starting_iteration);
        PromptSession s;
        TrainingRun r(2, c.starting_iteration);
        feed.watch_file = r.dir.file("out.wts");
        feed.key_at_call = 2 * (c.checkpoint_pass + 1);  // one pass after it
        s->keys("k");
        backpropagation_training(r.setup, r.w, r.ts, feed_input);
        // The save comes before the items of its pass: pass 100 begins with call 199, and the file
        // is already there.
        EXPECT_EQ(feed.file_seen_at_call, 2 * c.checkpoint_pass - 1);
        EXPECT_EQ(last_wait(s)[4], "Total number of iterations used: " + std::to_string(c.starting_iteration + c.checkpoint_pass + 1));
    }
}

TEST(Training, AFailedSaveIsReportedAndNeverCalledSaved)
{
    struct Case {
        const char* what;
        const char* name;       // in the scratch directory unless absolute
        int key_at_call;        // 0: no key, the checkpoint at pass 100 fails
        int passes;
        std::string message;    // row 9 of the file error
        std::size_t size_limit; // bytes a file may grow to; 0 for none
    };
    // A failed checkpoint ends the run before pass 100 fetches an item, hence 99 passes. The last
    // case pushes its key at call 6, the end of pass 3, so there the final save fails.
    const Case cases[] = {
        {"checkpoint cannot be created", "no/such/out.wts", 0, 99, "Problem opening output file", 0},
        {"checkpoint to a full device", "/dev/full", 0, 99, "Problem writing output file /dev/full.", 0},
        {"checkpoint to a full disk", "out.wts", 0, 99, "Problem writing output file", 64},
        {"final save to a full device", "/dev/full", 2 * 3, 3, "Problem writing output file /dev/full.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromptSession s;
        TrainingRun r(2);
        const std::string name = c.name[0] == '/' ? c.name : r.dir.file(c.name);
        set_name(r.setup.out_weights_file_name, name);
        // An earlier file must outlive a failed save. In the size limit case it is the target
        // itself, so it may not be replaced before the new weights are written in full.
        r.dir.write("out.wts", "last good weights");
        feed.key_at_call = c.key_at_call;
        s->keys("k");  // for the file error
        const std::size_t blocks = rt::live_blocks();
        {
            std::unique_ptr<test_support::FileSizeLimit> limit;
            if (c.size_limit)
                limit = std::make_unique<test_support::FileSizeLimit>(c.size_limit);
            backpropagation_training(r.setup, r.w, r.ts, feed_input);
        }
        EXPECT_EQ(rt::live_blocks(), blocks);
        EXPECT_EQ(r.passes(), c.passes);
        // A second wait would be the summary screen, which reports the weights as saved.
        ASSERT_EQ(s->waits.size(), 1u) << "the error's key is the only wait";
        EXPECT_NE(last_wait(s)[9].find(c.message), std::string::npos) << last_wait(s)[9];
        EXPECT_EQ(r.dir.read("out.wts"), "last good weights");
        EXPECT_EQ(s->pending(), 0u);
    }
}

TEST(Training, ShuffledPassesArePermutations)
{
    PromptSession s;
    TrainingRun r(8);
    r.setup.shuffle = 1;
    feed.key_at_call = 8 * 5;
    s->keys("k");
    backpropagation_training(r.setup, r.w, r.ts, feed_input);
    ASSERT_EQ(r.passes(), 5);
    // A fair shuffle of 8 leaves the order unchanged once in 40320 times, so a single sorted pass
    // is allowed and one reordered pass out of five is enough.
    bool any_reordered = false;
    for (int p = 0; p < 5; ++p) {
        std::vector<int> pass(feed.items.begin() + 8 * p, feed.items.begin() + 8 * (p + 1));
        any_reordered |= !std::is_sorted(pass.begin(), pass.end());
        std::sort(pass.begin(), pass.end());
        EXPECT_EQ(pass, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    EXPECT_TRUE(any_reordered);
}

TEST(Training, AnItemExactlyAtTheThresholdIsRightAndChangesNothing)
{
    PromptSession s;
    TrainingRun r(1);
    // The error of item 1 under the starting weights.
    network_rec net{};
    allocate_network(r.setup, &net);
    f_vector target = allocate_f_vector(1, 1);
    feed_input(r.setup, r.ts, 1, net.inputs, target);
    feedforward(net, r.w, r.setup);
    // Computed with the same functions and weights as in training, so the threshold equals the
    // item's error exactly. Only an error above it counts as wrong.
    r.setup.error_threshold = ff_error(target, net.outputs, r.setup);
    // The direct feed_input call above was recorded too and would make passes() return 2.
    feed = Feed{};
    const double before = r.w.out_weights[2][1];
    s->keys("k");
    backpropagation_training(r.setup, r.w, r.ts, feed_input);
    EXPECT_EQ(r.passes(), 1);
    EXPECT_EQ(r.w.out_weights[2][1], before);
    EXPECT_EQ(last_wait(s)[6], "High water mark:   1 out of   1.");
    free_network(&net);
    free_f_vector(target, 1);
}

}  // namespace
