// The letterbox arithmetic: whole pixels, the bars split evenly (the odd pixel goes right/below).
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowArea Letterbox::Fit(int windowWidth, int windowHeight, float minAspect, float maxAspect) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return {};
    }
    int width = windowWidth;
    int height = windowHeight;
    const double aspect = static_cast<double>(windowWidth) / static_cast<double>(windowHeight);
    if (maxAspect > 0.0f && aspect > maxAspect) {
        // Too wide, so bars go at the sides: 1920x1080 with maxAspect 0.5625 gives 607.5, rounded
        // to 608, and x = 656.
        width = std::max(1, static_cast<int>(std::lround(windowHeight * double{maxAspect})));
    } else if (minAspect > 0.0f && aspect < minAspect) {
        // Too narrow, so bars go above and below: 1080x1920 with minAspect 0.75 gives a height of
        // 1440 and y = 240.
        height = std::max(1, static_cast<int>(std::lround(windowWidth / double{minAspect})));
    }
    width = std::min(width, windowWidth);
    height = std::min(height, windowHeight);
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

} // namespace engine
