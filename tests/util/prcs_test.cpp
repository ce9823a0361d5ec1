/*
 * Checks the keyboard prompts, the shuffle and the random fraction by their results, the screen
 * rows and the keys left unread. The prompt tests open a headless session and queue keys before
 * the call that reads them. Shuffle and fraction tests share the one generator state of rt, so
 * they set or restore the seed before comparing draws. Where the clock supplies the seed, a test
 * repeats until its calls fall within one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "console/headless.hpp"
#include "runtime/random.hpp"
#include "util/prcs.hpp"
#include "support/screen_rows.hpp"

namespace {

using test_support::row;

TEST(Prompts, IntegerLineKeepsTheValueUnlessANumberWasTyped)
{
    struct Case {
        const char* keys;
        int max_len;
        int result;
        int16_t value;  // after the call, starting from 77
    };
    // Digits past the limit are read but dropped, so 12345 with a limit of 3 gives 123. Text that
    // does not start with a number counts as no entry, while 12a keeps the 12.
    const Case cases[] = {
        {"\r", 6, 0, 77},
        {"12a\r", 6, 1, 12},
        {"a12\r", 6, 0, 77},
        {"-308\r", 6, 1, -308},
        {"  5\r", 6, 1, 5},
        {"\x1b", 6, 0, 77},
        {"12345\r", 3, 1, 123},
        {"1\b9\r", 6, 1, 9},
        {"0000000000000000000000042\r", 40, 1, 0},  // at most 17 characters taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        con::HeadlessSession s;
        s->keys(c.keys);
        int16_t value = 77;
        EXPECT_EQ(cget_int(c.max_len, &value), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(s->pending(), 0u);
    }
}

TEST(Prompts, FloatLineKeepsTheValueUnlessANumberWasTyped)
{
    struct Case {
        const char* keys;
        int result;
        float value;  // after the call, starting from 1.5
    };
    const Case cases[] = {{"\r", 0, 1.5f}, {"-2.25\r", 1, -2.25f}, {"x1\r", 0, 1.5f}, {"3e2\r", 1, 300.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        con::HeadlessSession s;
        s->keys(c.keys);
        float value = 1.5f;
        EXPECT_EQ(cget_float(10, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(Prompts, TypedLineIsEchoed)
{
    con::HeadlessSession s;
    s->keys("42\r");
    con::goto_xy(10, 3);
    int16_t value = 0;
    cget_int(6, &value);
    EXPECT_EQ(row(3), "         42");
}

TEST(Prompts, AnswerIsEscOrOneOfTheFourExactly)
{
    con::HeadlessSession s;
    s->keys("axyq").ext(121).keys("N");  // scan code 121 is 'y' as a character
    con::goto_xy(20, 7);
    EXPECT_EQ(get_answer('y', 'n', 'Y', 'N'), 'y');
    // The second call must skip q and the extended key 121, whose code would pass for y if its two
    // parts were read apart.
    EXPECT_EQ(get_answer('y', 'n', 'Y', 'N'), 'N');
    EXPECT_EQ(con::where_x(), 20);
    EXPECT_EQ(con::where_y(), 7);
    s->keys("Yz\x1b");
    EXPECT_EQ(get_answer('a', 'b', 'c', 'd'), 27);
    EXPECT_EQ(row(7), "");  // no echo
}

TEST(Prompts, WaitKeyReadsAnExtendedKeyWhole)
{
    con::HeadlessSession s;
    s->keys("a").ext(75).keys("\x1b");
    EXPECT_EQ(wait_key(), 'a');
    // The scan code 75 is swallowed with its 0; left behind, it would be the next answer instead
    // of 27.
    EXPECT_EQ(wait_key(), 0);
    EXPECT_EQ(wait_key(), 27);
    EXPECT_EQ(s->pending(), 0u);
}

TEST(Prompts, CancelMessageWritesTheMessageAndWaitsForAKey)
{
    con::HeadlessSession s;
    s->ext(72);
    con::goto_xy(1, 4);
    cancel_message("Name is blank. ");
    EXPECT_EQ(row(4), "Name is blank. Press key to cancel:");
    EXPECT_EQ(s->pending(), 0u);
}

TEST(Prompts, RefuseShowsTheMessageOnlyWhenTheConditionHolds)
{
    con::HeadlessSession s;
    s->keys("x");
    con::goto_xy(1, 2);
    EXPECT_FALSE(refuse(false, "Not shown. "));
    EXPECT_EQ(row(2), "");
    // The key stays queued because a false condition must not read it; the next call then needs
    // it.
    EXPECT_EQ(s->pending(), 1u);
    EXPECT_TRUE(refuse(true, "Shown. "));
    EXPECT_EQ(row(2), "Shown. Press key to cancel:");
    EXPECT_EQ(s->pending(), 0u);
}

// The order drawn from a seed, worked out with a list.
std::vector<int16_t> order_from_seed(uint16_t seed, int n)
{
    rt::srand(seed);
    std::vector<int16_t> pool;
    for (int i = 0; i < n; ++i)
        pool.push_back(static_cast<int16_t>(i));
    std::vector<int16_t> order;
    while (!pool.empty()) {
        // The draw is 0 to 32767, so j stays below the pool size: with 5 left, a draw of 20000
        // gives 100000 / 32768 = 3.
        const int j = static_cast<int>(pool.size()) * rt::rand() / 32768;
        order.push_back(pool[j]);
        pool.erase(pool.begin() + j);
    }
    return order;
}

TEST(Shuffle, OrderComesFromTheClockSeed)
{
    std::vector<int16_t> first(5), second(5);
    std::time_t before, after;
    // Both shuffles and the expected order need the same seed, so a run that crosses into a new
    // second is done again.
    do {
        before = std::time(nullptr);
        shuffl(5, first.data());
        shuffl(5, second.data());
        after = std::time(nullptr);
    } while (before != after);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, order_from_seed(static_cast<uint16_t>(before), 5));
    std::vector<int16_t> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int16_t>{0, 1, 2, 3, 4}));

    std::vector<int16_t> large(2000);
    shuffl(2000, large.data());
    std::sort(large.begin(), large.end());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(large[i], i);
}

TEST(Shuffle, SmallCounts)
{
    // The second element is a guard that shows a write past the count.
    int16_t one[2] = {9, 9};
    shuffl(1, one);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], 9);

    int16_t none[1] = {9};
    std::time_t before, after;
    do {
        before = std::time(nullptr);
        shuffl(0, none);
        after = std::time(nullptr);
    } while (before != after);
    EXPECT_EQ(none[0], 9);
    EXPECT_EQ(rt::rand_state(), static_cast<uint16_t>(before));  // reseeded all the same
}

TEST(Random, FrandIsTheDrawOver32768AndNeverOne)
{
    rt::srand(99);
    for (int d = 0; d < 100; ++d) {
        const uint32_t state = rt::rand_state();
        const int k = rt::rand();
        // Rewinding to the saved state makes frand repeat the draw just seen in k.
        rt::srand(state);
        EXPECT_EQ(frand(), static_cast<float>(k) / 32768.0f);
    }
    // A seed whose first draw is the largest one.
    uint32_t seed = 0;
    for (;; ++seed) {
        rt::srand(seed);
        if (rt::rand() == 32767)
            break;
    }
    rt::srand(seed);
    const float top = frand();
    // 32767 / 32768 has 15 significant bits and fits a float exactly, so it cannot round up to 1.
    EXPECT_EQ(top, 32767.0f / 32768.0f);
    EXPECT_LT(top, 1.0f);
}

}  // namespace
