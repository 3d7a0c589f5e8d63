// Fixed-memory percentiles: close to the exact ones on long samples, exact on small integers.
#include "engine/platform/Histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Each test feeds samples to a histogram and compares its percentiles with nearest-rank values,
// here taken from a sorted copy of a repeatable, fixed-seed sample.
TEST(HistogramTest, PercentilesOfALongSampleAreWithinOnePercentOfTheExactOnes) {
    std::mt19937 rng(7);
    std::lognormal_distribution<double> frameMs(-1.5, 0.6);
    engine::Histogram histogram;
    std::vector<double> exact;
    for (int i = 0; i < 200000; ++i) {
        double v = frameMs(rng);
        histogram.Add(v);
        exact.push_back(v);
    }
    std::sort(exact.begin(), exact.end());
    for (double fraction : {0.01, 0.5, 0.9, 0.99, 0.999}) {
        // Rank counts from 1: half of 200000 gives rank 100000, at index 99999. Rounding up keeps
        // it at least 1, so the subtraction cannot wrap.
        auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(exact.size())));
        double want = exact[rank - 1];
        EXPECT_NEAR(histogram.Percentile(fraction), want, want * 0.01) << fraction;
    }
    // The top percentile must equal the largest sample, without the one percent tolerance.
    EXPECT_EQ(histogram.Percentile(1.0), exact.back());
    EXPECT_EQ(histogram.count(), exact.size());
}

TEST(HistogramTest, SmallIntegersAndZerosComeBackExact) {
    engine::Histogram histogram;
    for (double v : {0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 3.0, 40.0}) {
        histogram.Add(v);
    }
    // With eight samples, 0.25 is the 2nd, 0.5 the 4th and 0.875 the 7th.
    EXPECT_EQ(histogram.Percentile(0.25), 0.0);
    EXPECT_EQ(histogram.Percentile(0.5), 1.0);
    EXPECT_EQ(histogram.Percentile(0.75), 2.0);
    EXPECT_EQ(histogram.Percentile(0.875), 3.0);
    EXPECT_EQ(histogram.Percentile(1.0), 40.0);
}

TEST(HistogramTest, EmptyHistogramAnswersZero) {
    engine::Histogram histogram;
    EXPECT_EQ(histogram.Percentile(0.5), 0.0);
    EXPECT_EQ(histogram.count(), 0u);
}
