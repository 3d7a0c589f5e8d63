// The taps asked for on the command line (--click PATH@FRAME): at its frame each one touches the
// centre of the object at PATH, down in that frame and up in the next, through the scripted input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClickScript {
public:
    struct Click {
        std::string path;
        int64_t frame = 0; // counted from 1, as --at-frame counts
    };

    // Parses "PATH@FRAME" (FRAME >= 1); false with a message in error otherwise.
    static bool Parse(const std::string& text, Click& out, std::string& error);

    void Add(Click click) { _clicks.push_back(std::move(click)); }
    bool empty() const { return _clicks.empty(); }
    // Call before running frame number `frame` (from 1): queues the taps due in it. A path that
    // resolves to nothing is written to stderr and makes the result false.
    bool BeforeFrame(int64_t frame) const;

private:
    std::vector<Click> _clicks;
};
