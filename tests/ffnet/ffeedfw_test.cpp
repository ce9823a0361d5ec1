/*
 * Tests the forward pass, the logistic function, the error measure and the allocation of networks.
 * Feedforward results are compared exactly with plain reference loops, so the order of the
 * additions and the points where values are rounded to single precision are part of what is
 * checked. Net supplies the allocated network and weights; failure cases use empty records or bad
 * node counts and check that nothing is changed or leaked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ffnet/ffeedfw.hpp"
#include "fixture.hpp"
#include "runtime/heap.hpp"

namespace {

using ffnet_test::make_setup;
using ffnet_test::PromptSession;

TEST(Sigmoid, CutsOffBeyondFifty)
{
    struct Case {
        double x, expected;
    };
    // The cut-off applies strictly beyond 50. At -50 the formula still holds and gives about
    // 1.9e-22, where a cut-off that included the limit would give 0.
    const Case cases[] = {
        {60, 1.0}, {50.0000001, 1.0}, {-60, 0.0}, {-50.0000001, 0.0}, {0, 0.5},
        {50, 1.0 / (1.0 + std::exp(-50.0))}, {-50, 1.0 / (1.0 + std::exp(50.0))}, {1, 1.0 / (1.0 + std::exp(-1.0))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sigmoid(c.x), c.expected) << c.x;
}

struct Net {
    ff_setup_rec setup;
    network_rec net{};
    weights_rec w{};
    explicit Net(ff_setup_rec s) : setup(s)
    {
        allocate_network(setup, &net);
        w = allocate_network_weights(setup);
    }
    ~Net()
    {
        free_network(&net);
        free_weights(&w);
    }
};

TEST(Feedforward, MatchesTheSumsInTheirOrderAndForcesTheBias)
{
    for (boolean sigmoid_output : {boolean_true, boolean_false}) {
        SCOPED_TRACE(sigmoid_output);
        ff_setup_rec s = make_setup(3, 70, 67);  // more outputs than one accumulation chunk
        s.sigmoid_output = sigmoid_output;
        Net n(s);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 70; ++j)
                n.w.in_weights[i][j] = std::sin(i * 7.0 + j) * 0.8;
        for (int j = 1; j <= 70; ++j)
            for (int k = 1; k <= 67; ++k)
                n.w.out_weights[j][k] = std::cos(j * 3.0 + k) * 0.3;
        n.net.inputs[1] = 0.25f;
        n.net.inputs[2] = -1.5f;
        n.net.inputs[3] = 3.0f;
        n.net.inputs[4] = -7.0f;  // whatever is left there, the pass uses 1
        feedforward(n.net, n.w, s);
        // The bias is written into the input vector itself, so the reference sums below also use 1
        // and not -7.
        EXPECT_EQ(n.net.inputs[4], 1.0f);
        for (int j = 1; j <= 70; ++j) {
            // Added in double from input 1 up to the bias; another order could round differently
            // and fail the exact comparison.
            double sum = 0;
            for (int i = 1; i <= 4; ++i)
                sum += n.net.inputs[i] * n.w.in_weights[i][j];
            ASSERT_EQ(n.net.hidden[j], sigmoid(sum)) << j;
        }
        for (int k = 1; k <= 67; ++k) {
            double sum = 0;
            for (int j = 1; j <= 70; ++j)
                sum += n.w.out_weights[j][k] * n.net.hidden[j];
            // Narrowed to single precision once, after the whole sum and the optional sigmoid;
            // narrowing partial sums would give other values.
            ASSERT_EQ(n.net.outputs[k], static_cast<float>(sigmoid_output ? sigmoid(sum) : sum)) << k;
        }
    }
}

TEST(Feedforward, ZeroWeightsAndALinearOutputWithoutBias)
{
    struct Case {
        boolean sigmoid_output;
        double out_weight;
        float expected;
    };
    // Zero input weights make the hidden sum 0 whatever the inputs are, so h is 0.5. The linear
    // output is then exactly 0.75 x 0.5 = 0.375, which leaves no room for a bias on the output
    // layer.
    const Case cases[] = {
        {boolean_true, 0.0, 0.5f},
        {boolean_false, 0.0, 0.0f},
        {boolean_false, 0.75, static_cast<float>(0.75 * 0.5)},  // exactly w h
    };
    for (const Case& c : cases) {
        ff_setup_rec s = make_setup(2, 1, 1);
        s.sigmoid_output = c.sigmoid_output;
        Net n(s);
        for (int i = 1; i <= 3; ++i)
            n.w.in_weights[i][1] = 0.0;
        n.w.out_weights[1][1] = c.out_weight;
        n.net.inputs[1] = 3;
        n.net.inputs[2] = -2;
        feedforward(n.net, n.w, s);
        EXPECT_EQ(n.net.hidden[1], 0.5);
        EXPECT_EQ(n.net.outputs[1], c.expected);
    }
}

TEST(Feedforward, UnallocatedRecordsAreReportedAndLeftAlone)
{
    PromptSession con_session;
    ff_setup_rec s = make_setup(1, 1, 1);
    Net n(s);
    n.net.outputs[1] = 0.125f;
    network_rec none{};
    // One key for each of the two messages; the check for nothing pending at the end shows that
    // both waited.
    con_session->keys("kk");
    feedforward(none, n.w, s);
    EXPECT_EQ(ffnet_test::row(2), "Feedforward: Network not allocated.");
    feedforward(n.net, weights_rec{}, s);
    EXPECT_EQ(ffnet_test::row(3), "Feedforward: Weights not allocated.");
    // The value set before the calls must survive, so the check for weights has to come before any
    // output is written.
    EXPECT_EQ(n.net.outputs[1], 0.125f);
    EXPECT_EQ(con_session->pending(), 0u);
}

TEST(Network, BadNodeCountsLeaveItUnallocated)
{
    const std::size_t blocks = rt::live_blocks();
    for (int bad : {0, -1, 16384}) {
        network_rec net{};
        allocate_network(make_setup(bad, 1, 1), &net);
        EXPECT_EQ(net.allocated, 0);
        // Here the input and hidden counts are valid and only the last one is bad, so whatever was
        // allocated before the failure must be given back for the block count to match.
        allocate_network(make_setup(1, 1, bad), &net);
        EXPECT_EQ(net.allocated, 0);
        // Freeing a network that was never allocated has to be harmless.
        free_network(&net);
    }
    EXPECT_EQ(rt::live_blocks(), blocks);
}

TEST(Error, HalfTheSumOfSquaresInSinglePrecision)
{
    ff_setup_rec s = make_setup(1, 1, 3);
    f_vector t = allocate_f_vector(1, 3);
    f_vector o = allocate_f_vector(1, 3);
    t[1] = 1;
    t[2] = 0;
    t[3] = 0.3f;
    o[1] = 0;
    o[2] = 0;
    o[3] = 0.3f;
    // Only the first pair differs, by 1, so the result is half of 1.
    EXPECT_EQ(ff_error(t, o, s), 0.5f);
    copy_f_vector(t, o, 1, 3);
    EXPECT_EQ(ff_error(t, o, s), 0.0f);
    o[1] = 0.1f;
    o[2] = 0.7f;
    o[3] = 0.0f;
    // The running sum is rounded to single precision after each addition, as the exact comparison
    // requires. The differences 0.9, -0.7 and 0.3 give about 1.39, and half of that is the error.
    float sum = 0;
    for (int k = 1; k <= 3; ++k)
        sum = static_cast<float>(sum + (t[k] - o[k]) * (t[k] - o[k]));
    EXPECT_EQ(ff_error(t, o, s), 0.5f * sum);
    free_f_vector(t, 1);
    free_f_vector(o, 1);
}

}  // namespace
