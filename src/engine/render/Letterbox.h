// Where a game of bounded aspect sits in a window of any size: the largest centred rectangle
// whose width / height lies within the bounds, with bars at the sides or above and below.
#pragma once

namespace engine {

struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Letterbox {
public:
    // minAspect and maxAspect are width / height; 0 leaves that side unbounded. A window of no
    // size gives an empty rectangle.
    static WindowArea Fit(int windowWidth, int windowHeight, float minAspect, float maxAspect);
};

} // namespace engine
