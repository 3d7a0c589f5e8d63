// A sample summary in fixed memory: log-spaced buckets 1 % wide, so a run of any length keeps
// the same few kilobytes and its percentiles are within 1 % of the exact ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Histogram {
public:
    // Values below this count as zero; above MaxValue they share the top bucket.
    static constexpr double MinValue = 1e-6;
    static constexpr double MaxValue = 1e9;

    // Negative values count as zero.
    void Add(double value);
    void Clear();
    uint64_t count() const { return _count; }
    // Nearest-rank percentile (fraction in 0..1) of the samples added, or 0 when empty. Each
    // answer is a value that was added: the smallest sample of the bucket the rank falls in,
    // so small integers (allocation counts) come back exact. Percentile(1) is the exact maximum.
    double Percentile(double fraction) const;
    double max() const { return _max; }

private:
    static constexpr size_t BucketCount = 3500; // ln(MaxValue / MinValue) / ln(1.01) + 1
    static size_t BucketOf(double value);

    std::array<uint32_t, BucketCount + 1> _counts{}; // [0] holds the zeros
    std::array<double, BucketCount + 1> _lowest{};
    uint64_t _count = 0;
    double _max = 0.0;
};

} // namespace engine
