// Bucketing and nearest-rank look-up of Histogram.
#include "engine/platform/Histogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Counts samples in logarithmic buckets and remembers the smallest of each. Add picks the bucket
// through BucketOf; Percentile walks the counts upward until it reaches the wanted rank. The
// maximum is tracked separately.
size_t Histogram::BucketOf(double value) {
    if (!(value >= MinValue)) {
        return 0;
    }
    static const double step = std::log(1.01);
    // The added 1 keeps bucket 0 for zeros: 1.0 gives floor(1388.4) + 1 = 1389.
    double index = std::floor(std::log(value / MinValue) / step) + 1.0;
    return static_cast<size_t>(std::min(index, static_cast<double>(BucketCount)));
}

void Histogram::Add(double value) {
    value = std::max(value, 0.0);
    size_t bucket = BucketOf(value);
    if (_counts[bucket] == 0 || value < _lowest[bucket]) {
        _lowest[bucket] = value;
    }
    ++_counts[bucket];
    _max = _count == 0 ? value : std::max(_max, value);
    ++_count;
}

void Histogram::Clear() {
    *this = Histogram();
}

double Histogram::Percentile(double fraction) const {
    if (_count == 0) {
        return 0.0;
    }
    if (fraction >= 1.0) {
        return _max;
    }
    // The median of four samples has rank ceil(0.5 * 4) = 2.
    auto rank = static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(_count)));
    rank = std::clamp<uint64_t>(rank, 1, _count);
    uint64_t seen = 0;
    for (size_t i = 0; i < _counts.size(); ++i) {
        seen += _counts[i];
        if (seen >= rank) {
            return _lowest[i];
        }
    }
    return _max;
}

} // namespace engine
