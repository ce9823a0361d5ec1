/*
 * Trains the same network twice in step, once with the engine and once with Reference, and
 * compares the two after each item. The engine fetches items through run_input, and that callback
 * is also the checkpoint of the test: when it is asked for an item, the one before is finished and
 * can be checked. What the callback needs lives in a TrainingRun that train_and_compare fills and
 * hands over through the global run pointer before training starts. Two smaller tests cover the
 * switch between the loop builds and a single step taken outside a training run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "ffnet/ffbackpr.hpp"
#include "fixture.hpp"
#include "lanes.hpp"
#include "runtime/random.hpp"

// Training runs against a plain transcription of the arithmetic, one item at
// a time: every float rounding and every order of accumulation is part of
// the result, so the engine's weights must match bit for bit after every
// item, the checkpoints must hold what the weights were then, and the
// progress screen must show every item's counts and bars.
namespace {

using ffnet_test::make_setup;
using ffnet_test::PromptSession;
using ffnet_test::ScratchDir;
using ffnet_test::set_name;

// The two characters of a bar: block up to its height, shade for what is left of its five cells.
constexpr uint8_t shade = 176;
constexpr uint8_t block = 219;

std::string read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cut-offs are part of the expected bits. At -51 the formula would still give about 7e-23,
// where the result has to be exactly 0.
double logistic(double x) { return x > 50.0 ? 1.0 : x < -50.0 ? 0.0 : 1.0 / (1.0 + std::exp(-x)); }

// Scales 0..1 to 0..5 cells, rounding to the nearest with halves going down: 0.5 gives 2.5, then
// ceil(2.0) = 2, while 0.65 gives ceil(2.75) = 3. Values outside the range are held at 0 or 5.
int bar_height(float x)
{
    const double v = std::ceil(5.0 * static_cast<double>(x) - 0.5);
    return v < 1.0 ? 0 : v > 5.0 ? 5 : static_cast<int>(v);
}

// The network as plain arrays, stepped the way the rules put it.
struct Reference {
    int n_in, n_hid, n_out;
    bool sigmoid_out;
    float eta, alpha, threshold;
    std::vector<double> w1, p1;  // [i][j], i over the inputs and the bias
    std::vector<double> w2, p2;  // [j][k]
    std::vector<float> out;
    std::vector<double> hidden;

    // The engine's arrays count from 1 and these from 0, hence the + 1 on each index; row n_in
    // here, n_in + 1 there, holds the bias weights. The previous terms p1 and p2 start at zero.
    Reference(const ff_setup_rec& s, const weights_rec& w)
        : n_in(s.no_of_inputs), n_hid(s.no_of_hidden), n_out(s.no_of_outputs), sigmoid_out(s.sigmoid_output != 0),
          eta(s.learning_rate), alpha(s.alpha), threshold(s.error_threshold),
          w1((n_in + 1) * n_hid), p1(w1.size()), w2(n_hid * n_out), p2(w2.size()), out(n_out), hidden(n_hid)
    {
        for (int i = 0; i <= n_in; ++i)
            for (int j = 0; j < n_hid; ++j)
                w1[i * n_hid + j] = w.in_weights[i + 1][j + 1];
        for (int j = 0; j < n_hid; ++j)
            for (int k = 0; k < n_out; ++k)
                w2[j * n_out + k] = w.out_weights[j + 1][k + 1];
    }

    // One item: true when it was wrong and moved the weights.
    bool step(const std::vector<float>& inputs, const float* t)
    {
        // The bias is one more input, fixed at 1 and last in the sum. Adding it first could round
        // differently and change the last bits.
        std::vector<float> x(inputs);
        x.push_back(1.0f);
        for (int j = 0; j < n_hid; ++j) {
            double sum = 0;
            for (int i = 0; i <= n_in; ++i)
                sum += x[i] * w1[i * n_hid + j];
            hidden[j] = logistic(sum);
        }
        for (int k = 0; k < n_out; ++k) {
            double sum = 0;
            for (int j = 0; j < n_hid; ++j)
                sum += w2[j * n_out + k] * hidden[j];
            // The sum is kept in double and rounded to float only here; the error and the slope
            // below start from the rounded value.
            out[k] = static_cast<float>(sigmoid_out ? logistic(sum) : sum);
        }
        float error = 0.0f;
        for (int k = 0; k < n_out; ++k)
            error += (t[k] - out[k]) * (t[k] - out[k]);
        // Half the squared error has to exceed the threshold, so an item exactly on it is right.
        // The error is never negative, which means a threshold of -1 makes each item with finite
        // outputs wrong and forces an update.
        if (!(0.5f * error > threshold))
            return false;

        std::vector<float> e(n_out);
        // The deltas are taken through the output weights as they were in the forward pass, so
        // they must all be ready before the last loop changes w2.
        std::vector<double> delta(n_hid);
        for (int k = 0; k < n_out; ++k)
            e[k] = t[k] - out[k];
        for (int j = 0; j < n_hid; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < n_out; ++k) {
                // Each product is rounded to float before it enters the float sum. Summing in
                // double and rounding once would give other bits.
                float g = static_cast<float>(e[k] * w2[j * n_out + k]);
                if (sigmoid_out)
                    g = g * (out[k] * (1 - out[k]));
                sum += g;
            }
            delta[j] = sum;
        }
        const float keep = 1 - alpha;
        // prev keeps the bare gradient, not the blended change, so momentum reaches back one
        // update only. With eta 1, alpha 0.9, g 0.2 and prev 0.5 the weight moves by 0.1 * 0.2 +
        // 0.9 * 0.5 = 0.47, and prev becomes 0.2.
        auto blend = [&](double& weight, double& prev, float g) {
            weight = weight + eta * (keep * g + alpha * prev);
            prev = g;
        };
        for (int i = 0; i <= n_in; ++i)
            for (int j = 0; j < n_hid; ++j) {
                float g = static_cast<float>(x[i] * delta[j] * hidden[j] * (1 - hidden[j]));
                // Linear outputs have no logistic slope; a fixed factor of 0.1 scales the
                // gradients of both layers instead. It is a double, so the product is rounded to
                // float a second time.
                if (!sigmoid_out)
                    g = static_cast<float>(g * 0.1);
                blend(w1[i * n_hid + j], p1[i * n_hid + j], g);
            }
        for (int j = 0; j < n_hid; ++j)
            for (int k = 0; k < n_out; ++k) {
                float g = static_cast<float>(e[k] * hidden[j]);
                g = sigmoid_out ? out[k] * (1 - out[k]) * g : static_cast<float>(g * 0.1);
                blend(w2[j * n_out + k], p2[j * n_out + k], g);
            }
        return true;
    }

    // The first weight, if any, whose bits differ from the engine's.
    std::string first_difference(const weights_rec& w) const { return first_difference(w, w1, w2); }
    // Compares bytes rather than values, so 0.0 and -0.0 count as different. The vectors are
    // parameters, which lets the same search check the previous terms against p1 and p2.
    std::string first_difference(const weights_rec& w, const std::vector<double>& w1,
                                 const std::vector<double>& w2) const
    {
        for (int i = 0; i <= n_in; ++i)
            for (int j = 0; j < n_hid; ++j)
                if (std::memcmp(&w1[i * n_hid + j], &w.in_weights[i + 1][j + 1], sizeof(double)) != 0)
                    return "in_weights[" + std::to_string(i + 1) + "][" + std::to_string(j + 1) + "]";
        for (int j = 0; j < n_hid; ++j)
            for (int k = 0; k < n_out; ++k)
                if (std::memcmp(&w2[j * n_out + k], &w.out_weights[j + 1][k + 1], sizeof(double)) != 0)
                    return "out_weights[" + std::to_string(j + 1) + "][" + std::to_string(k + 1) + "]";
        return "";
    }

    // Returns a newly allocated copy in the engine's layout, a snapshot that later steps don't
    // touch. The caller must release it with free_weights.
    weights_rec as_weights() const
    {
        // This setup serves only to give the allocation its sizes.
        ff_setup_rec s = make_setup(n_in, n_hid, n_out);
        weights_rec w = allocate_network_weights(s);
        for (int i = 0; i <= n_in; ++i)
            for (int j = 0; j < n_hid; ++j)
                w.in_weights[i + 1][j + 1] = w1[i * n_hid + j];
        for (int j = 0; j < n_hid; ++j)
            for (int k = 0; k < n_out; ++k)
                w.out_weights[j + 1][k + 1] = w2[j * n_out + k];
        return w;
    }
};

struct Case {
    const char* name;
    int n_in, n_hid, n_out;
    boolean sigmoid_output, shuffle;
    float alpha, eta, threshold;
    int items, passes;  // passes, or at most that many when it converges
    bool converges;     // ends with a pass of right items
};

// The run under test, seen from the data source: it checks the item before
// each new one (the engine has then shown it) and notes the checkpoints.
struct TrainingRun {
    // These three point at objects owned by train_and_compare; w is the very record the engine is
    // training, so reading it shows the weights of the moment.
    const Case* c = nullptr;
    const weights_rec* w = nullptr;
    Reference* ref = nullptr;
    std::string file;
    std::vector<std::vector<float>> inputs, targets;
    int calls = 0;
    // Counts from 1 as the engine does; 0 means that no item has been handed out yet.
    int last_item = 0;
    int right = 0, wrong = 0, last_right = 0, last_wrong = 0;
    long iteration = 0;
    struct Checkpoint {
        std::string bytes;
        // Owned by the checkpoint list and freed in train_and_compare once the bytes have been
        // compared.
        weights_rec expected;
    };
    std::vector<Checkpoint> checkpoints;
    int mismatches = 0;  // reported so far; a run stops reporting after a few

    // The screen is checked while the progress screen stands.
    void check_item(bool on_screen)
    {
        const int item = last_item - 1;
        // The reference takes the item only now, after the engine is done with it, so both sets of
        // weights have seen the same items when they are compared.
        if (ref->step(inputs[item], targets[item].data()))
            ++wrong;
        else
            ++right;
        const std::string diff = ref->first_difference(*w);
        // The count rises on each difference, but only the first three are printed: one wrong bit
        // tends to spoil everything after it.
        if (!diff.empty() && mismatches++ < 3)
            ADD_FAILURE() << c->name << ": " << diff << " differs after call " << calls;
        // After a first mismatch the screen is no longer checked for the rest of the run, since
        // the counts and bars would follow from weights known to differ.
        if (mismatches || !on_screen)
            return;
        char line[81];
        std::snprintf(line, sizeof line, "Right:  %3d              Wrong: %3d", right, wrong);
        EXPECT_EQ(con::row_text(3).substr(24, std::strlen(line)), line) << c->name << " call " << calls;
        std::snprintf(line, sizeof line, "Last Right:  %3d         Last Wrong: %3d", last_right, last_wrong);
        EXPECT_EQ(con::row_text(5).substr(19, std::strlen(line)), line) << c->name << " call " << calls;
        // Bars stand two columns apart up to 40 outputs and one apart beyond that. Five outputs
        // give start 31 and bars at columns 33, 35, 37, 39 and 41; 41 outputs give start 15 and
        // bars from column 16 on.
        const int factor = c->n_out > 40 ? 1 : 2;
        const int start = std::max(1, 35 - (c->n_out / 2) * factor);
        for (int k = 0; k < c->n_out && factor * (k + 1) + start <= con::screen_cols; ++k) {
            const float t = targets[item][k];
            // The upper bar shows the target, the lower one the distance of the output from it.
            // ref->out still holds the output from before the update, which is what the counts
            // were judged by.
            const int heights[2] = {bar_height(t), bar_height(std::fabs(t - ref->out[k]))};
            for (int b = 0; b < 2; ++b)
                for (int r = 0; r < 5; ++r) {
                    // Bars grow upwards from row 12 or 19. A target of 0.65 has height 3: block in
                    // rows 12, 11 and 10, shade in 9 and 8.
                    const con::Cell cell = ffnet_test::cell_at(factor * (k + 1) + start, (b ? 19 : 12) - r);
                    ASSERT_EQ(cell.ch, r < heights[b] ? block : shade) << c->name << " call " << calls << " bar " << k;
                    ASSERT_EQ(cell.attr, con::make_attr(con::yellow, con::black));
                }
        }
    }

    // Must come after the check of the previous pass's last item, which still needs the old counts
    // and the old iteration number.
    void start_pass()
    {
        last_right = right;
        last_wrong = wrong;
        right = wrong = 0;
        ++iteration;
        EXPECT_EQ(con::row_text(1).substr(0, 11 + std::to_string(iteration).size()),
                  "Iteration: " + std::to_string(iteration));
        // When iteration reaches 100, 99 passes are complete and the engine has already written
        // its file, so the file is read at once and paired with the reference's weights of that
        // same moment.
        if (iteration % 100 == 0)
            checkpoints.push_back({read_file(file), ref->as_weights()});
    }
};

// run_input has no parameter for context of its own, so it finds its run here. Set just before
// training and cleared at the end of train_and_compare.
TrainingRun* run = nullptr;

void run_input(ff_setup_rec, training_set_rec, int16_t item, f_vector in, f_vector target)
{
    // A checkpoint's message is erased with blanks that may cover bars
    // until the next item redraws them.
    const bool new_pass = run->calls % run->c->items == 0;
    if (run->last_item)
        run->check_item(!(new_pass && (run->iteration + 1) % 100 == 0));
    // iteration goes up in here, which is why the check above looks at iteration + 1 to see
    // whether a checkpoint has just been written.
    if (new_pass)
        run->start_pass();
    ++run->calls;
    run->last_item = item;
    for (int i = 0; i < run->c->n_in; ++i)
        in[i + 1] = run->inputs[item - 1][i];
    for (int k = 0; k < run->c->n_out; ++k)
        target[k + 1] = run->targets[item - 1][k];
    // The key is queued while the last wanted item is being handed out: with 5 items and 300
    // passes, during call 1500. The engine is expected to finish that item and ask for no other,
    // as the count of calls confirms afterwards.
    if (run->calls == run->c->passes * run->c->items)
        con::push_key('q', 16);
}

void train_and_compare(const Case& c)
{
        PromptSession s;
    s->keys("k");
    ScratchDir dir;
    ff_setup_rec setup = make_setup(c.n_in, c.n_hid, c.n_out);
    setup.sigmoid_output = c.sigmoid_output;
    setup.shuffle = c.shuffle;
    setup.alpha = c.alpha;
    setup.learning_rate = c.eta;
    setup.error_threshold = c.threshold;
    set_name(setup.out_weights_file_name, dir.file("out.wts"));
    // A fixed seed gives the same starting weights, and the same shuffling where it draws on this
    // generator, on each run.
    rt::srand(7);
    weights_rec w = initialize_weights(setup, 1);
    // Copies the starting weights, so it has to be built before training begins to change w.
    Reference ref(setup, w);
    TrainingRun r;
    r.c = &c;
    r.w = &w;
    r.ref = &ref;
    r.file = dir.file("out.wts");
    for (int t = 0; t < c.items; ++t) {
        r.inputs.emplace_back();
        r.targets.emplace_back();
        // Inputs stay within 0.05 to 0.95 and vary with item, input and number of hidden nodes;
        // the targets below take the four values 0.05, 0.35, 0.65 and 0.95.
        for (int i = 0; i < c.n_in; ++i)
            r.inputs.back().push_back(static_cast<float>(0.5 + 0.45 * std::sin(1.7 * t + 0.31 * i + c.n_hid)));
        for (int k = 0; k < c.n_out; ++k)
            r.targets.back().push_back(static_cast<float>((t * 3 + k) % 4) * 0.3f + 0.05f);
    }
    training_set_rec ts{};
    ts.no_of_items = static_cast<int16_t>(c.items);
    run = &r;
    backpropagation_training(setup, w, ts, run_input);
    // No further call follows the last item, so it is checked here, without the screen, as the
    // progress display may be gone.
    r.check_item(false);
    EXPECT_EQ(r.mismatches, 0);
    // A converging case must stop by itself before the limit. The others have to run right up to
    // the key press, so an early stop fails them.
    if (c.converges)
        EXPECT_LT(r.calls, c.passes * c.items);
    else
        EXPECT_EQ(r.calls, c.passes * c.items);
    EXPECT_EQ(r.checkpoints.size(), static_cast<std::size_t>(r.iteration / 100));
    // The file left at the end is treated as one more checkpoint, compared with the reference's
    // final weights.
    r.checkpoints.push_back({dir.read("out.wts"), ref.as_weights()});
    for (auto& [bytes, expected] : r.checkpoints) {
        // The expected weights go through the same write_weights and setup, so comparing whole
        // files needs no knowledge of their format.
        ASSERT_TRUE(write_weights(expected, dir.file("expected.wts").c_str(), setup));
        EXPECT_EQ(bytes, dir.read("expected.wts"));
        free_weights(&expected);
    }
    free_weights(&w);
    run = nullptr;
}

// The builds of the engine's loops this processor runs: the baseline, and
// AVX2 where it has it.
std::vector<bool> loop_builds()
{
    if (ffnet_detail::cpu_has_avx2())
        return {false, true};
    return {false};
}

TEST(LoopChoice, PutsBackTheChoiceItFoundOnEveryWayOut)
{
    // Nests one choice in another, then leaves a scope by an exception: the destructor has to
    // restore the earlier value both times, or a failed test would hand its loop build on to the
    // next.
    const bool before = ffnet_detail::avx2_loops;
    for (bool avx2 : {false, true}) {
        {
            const ffnet_detail::loop_choice choice(avx2);
            EXPECT_EQ(ffnet_detail::avx2_loops, avx2);
            {
                const ffnet_detail::loop_choice inner(!avx2);
                EXPECT_EQ(ffnet_detail::avx2_loops, !avx2);
            }
            EXPECT_EQ(ffnet_detail::avx2_loops, avx2);
        }
        EXPECT_EQ(ffnet_detail::avx2_loops, before);
        try {
            const ffnet_detail::loop_choice choice(avx2);
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(ffnet_detail::avx2_loops, before);
    }
    // With no choice in force, the setting has to match what the processor offers.
    EXPECT_EQ(ffnet_detail::avx2_loops, ffnet_detail::cpu_has_avx2());
}

TEST(ExactTraining, WeightsCheckpointsAndScreenFollowTheArithmetic)
{
    // Threshold -1 makes the first case update on each item. The 41 outputs are the only ones over
    // 40, so that case alone checks bars one column apart. Alpha 0 leaves the previous term
    // without effect, and alpha 1 leaves only it, so a gradient first acts one update later.
    const Case cases[] = {
        {"100-16-5 logistic shuffled", 100, 16, 5, boolean_true, boolean_true, 0.9f, 1.0f, -1.0f, 5, 300, false},
        {"100-16-5 linear", 100, 16, 5, boolean_false, boolean_false, 0.9f, 1.0f, 1e-5f, 5, 200, false},
        {"100-16-5 logistic, other factors", 100, 16, 5, boolean_true, boolean_false, 0.5f, 0.7f, 0.002f, 5, 300, true},
        {"7-3-2 logistic shuffled", 7, 3, 2, boolean_true, boolean_true, 0.9f, 1.0f, 0.001f, 4, 250, false},
        {"7-3-2 linear", 7, 3, 2, boolean_false, boolean_false, 0.3f, 0.5f, 0.01f, 4, 250, false},
        {"1-1-1 logistic", 1, 1, 1, boolean_true, boolean_false, 0.9f, 1.0f, 0.001f, 2, 300, false},
        {"1-1-1 linear shuffled", 1, 1, 1, boolean_false, boolean_true, 0.9f, 1.0f, 0.001f, 2, 300, false},
        {"13-37-41 logistic shuffled", 13, 37, 41, boolean_true, boolean_true, 0.9f, 1.0f, 0.0002f, 3, 400, true},
        {"30-21-3 linear shuffled", 30, 21, 3, boolean_false, boolean_true, 0.8f, 0.9f, 0.0001f, 6, 150, false},
        {"5-18-1 logistic, no momentum", 5, 18, 1, boolean_true, boolean_true, 0.0f, 1.0f, 0.0005f, 7, 150, false},
        {"4-4-2 logistic, only momentum", 4, 4, 2, boolean_true, boolean_false, 1.0f, 1.0f, 0.02f, 3, 120, false},
    };
    // Both builds of the hot loops, where the processor has AVX2.
    for (bool avx2 : loop_builds()) {
        // Holds for one round of the loop; the next build starts from the setting found before.
        const ffnet_detail::loop_choice choice(avx2);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (avx2 ? ", AVX2 loops" : ", baseline loops"));
            train_and_compare(c);
        }
    }
}

// The public step keeps the previous terms as doubles of any value.
TEST(ExactTraining, OneStepWithPreviousTermsOfAnyValue)
{
    struct Size {
        int n_in, n_hid, n_out;
    };
    for (bool avx2 : loop_builds()) {
        const ffnet_detail::loop_choice choice(avx2);
        for (const Size& z : {Size{100, 16, 5}, Size{13, 37, 41}, Size{3, 4, 8}, Size{2, 1, 1}}) {
            for (boolean sigmoid_output : {boolean_true, boolean_false}) {
                SCOPED_TRACE(std::to_string(z.n_hid) + " hidden, " + (avx2 ? "AVX2 loops" : "baseline loops"));
                PromptSession s;
                ff_setup_rec setup = make_setup(z.n_in, z.n_hid, z.n_out);
                setup.sigmoid_output = sigmoid_output;
                setup.alpha = 0.7f;
                setup.learning_rate = 0.8f;
                // Makes sure the reference doesn't return early as "right": the engine's step is
                // called directly below and the two must both update.
                setup.error_threshold = -1.0f;
                rt::srand(11);
                weights_rec w = initialize_weights(setup, 1);
                weights_rec prev = initialize_weights(setup, 1);
                Reference ref(setup, w);
                // Dividing by 3 gives previous terms that use the full precision of a double,
                // unlike those of a training run, which are rounded to float first. The chained
                // assignment hands both sides the same bits.
                for (int i = 0; i <= z.n_in; ++i)
                    for (int j = 0; j < z.n_hid; ++j)
                        ref.p1[i * z.n_hid + j] = prev.in_weights[i + 1][j + 1] /= 3.0;
                for (int j = 0; j < z.n_hid; ++j)
                    for (int k = 0; k < z.n_out; ++k)
                        ref.p2[j * z.n_out + k] = prev.out_weights[j + 1][k + 1] /= 3.0;
                network_rec net{};
                allocate_network(setup, &net);
                f_vector target = allocate_f_vector(1, setup.no_of_outputs);
                std::vector<float> in(z.n_in);
                for (int i = 0; i < z.n_in; ++i)
                    net.inputs[i + 1] = in[i] = static_cast<float>(std::cos(0.7 * i));
                std::vector<float> t(z.n_out);
                for (int k = 0; k < z.n_out; ++k)
                    target[k + 1] = t[k] = k % 3 ? 0.9f : 0.1f;
                // The step works from the activations that the forward pass leaves in net, so the
                // order of these two calls is fixed.
                feedforward(net, w, setup);
                backpropagation(net, target, w, prev, setup);
                EXPECT_TRUE(ref.step(in, t.data()));
                EXPECT_EQ(ref.first_difference(w), "");
                // The step also replaces the previous terms with the new gradients, and those have
                // to match to the bit as well; a slip here would otherwise surface only one step
                // later.
                EXPECT_EQ(ref.first_difference(prev, ref.p1, ref.p2), "");
                free_f_vector(target, 1);
                free_network(&net);
                free_weights(&prev);
                free_weights(&w);
            }
        }
    }
}

}  // namespace
