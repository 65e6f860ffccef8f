/*
 * Tests the process-wide random source: seeded shuffles repeat, and bounded draws stay in range
 * without bias. Fixed seeds make the statistical checks give the same result on every run.
 */
#include "platform/foundation/random_source.hpp"

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <numeric>

using platform::RandomSource;

namespace {

// Seeds anew before each shuffle, so the result depends only on the arguments and not on earlier
// draws.
QList<int> shuffled(std::uint64_t seed, int length)
{
    QList<int> list(length);
    std::iota(list.begin(), list.end(), 0);
    RandomSource::shared().seed(seed);
    RandomSource::shared().shuffle(list);
    return list;
}

class RandomSourceTest : public ::testing::Test {
protected:
    // The source is shared, so a fixed seed left behind would make later tests' draws predictable.
    void TearDown() override { RandomSource::shared().reseedUnpredictably(); }
};

TEST_F(RandomSourceTest, SeededShuffleIsARepeatablePermutation)
{
    const QList<int> first = shuffled(42, 50);
    EXPECT_EQ(shuffled(42, 50), first);
    EXPECT_NE(shuffled(43, 50), first);

    QList<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    QList<int> identity(50);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(first, identity);

    EXPECT_TRUE(shuffled(1, 0).isEmpty());
    EXPECT_EQ(shuffled(1, 1), QList<int>{0});
}

TEST_F(RandomSourceTest, EveryOrderOfThreeComesUp)
{
    // A shuffle that, say, never leaves an element in place would miss some of the six orders.
    RandomSource::shared().seed(7);
    QMap<QList<int>, int> seen;
    for (int round = 0; round < 600; ++round) {
        QList<int> list{0, 1, 2};
        RandomSource::shared().shuffle(list);
        ++seen[list];
    }
    EXPECT_EQ(seen.size(), 6);
    // Each order is expected about 100 times in 600 rounds; 60 leaves room for chance.
    for (int count : seen)
        EXPECT_GT(count, 60);
}

TEST_F(RandomSourceTest, BelowStaysInRange)
{
    auto &source = RandomSource::shared();
    source.seed(3);
    EXPECT_EQ(source.below(0), 0u);
    EXPECT_EQ(source.below(1), 0u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(source.below(7), 7u);
}

TEST_F(RandomSourceTest, BelowHasNoModuloBias)
{
    // With n = 3 * 2^62, reducing a 64-bit draw modulo n would put half of all draws into the
    // lowest third of the range instead of a third.
    const std::uint64_t n = 3ull << 62;
    auto &source = RandomSource::shared();
    source.seed(11);
    int low = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i)
        low += source.below(n) < (1ull << 62) ? 1 : 0;
    // The standard deviation of this share is about 0.006, so 0.03 is roughly five of them, while
    // a biased draw would give about 0.5.
    EXPECT_NEAR(double(low) / draws, 1.0 / 3.0, 0.03);
}

TEST_F(RandomSourceTest, UnseededSourcesDiffer)
{
    auto &source = RandomSource::shared();
    source.reseedUnpredictably();
    // The bound 2^64 - 1 uses nearly the full 64-bit range, making an accidental match practically
    // impossible.
    const std::uint64_t a = source.below(~0ull);
    source.reseedUnpredictably();
    EXPECT_NE(source.below(~0ull), a);
}

}  // namespace
