// The taps and typing asked for on the command line: a tap (--click PATH@FRAME) touches the
// centre of the object at PATH, down in that frame and up in the next; typing (--type TEXT@FRAME)
// reaches the focused text field in that frame. Both go through the scripted input.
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

    struct Typing {
        std::string text; // UTF-8
        int64_t frame = 0;
    };

    // Parses "PATH@FRAME" (FRAME >= 1); false with a message in error otherwise.
    static bool Parse(const std::string& text, Click& out, std::string& error);
    // Parses "TEXT@FRAME" (FRAME >= 1, TEXT not empty).
    static bool ParseTyping(const std::string& text, Typing& out, std::string& error);

    void Add(Click click) { _clicks.push_back(std::move(click)); }
    void Add(Typing typing) { _typing.push_back(std::move(typing)); }
    bool empty() const { return _clicks.empty() && _typing.empty(); }
    // Call before running frame number `frame` (from 1): queues the taps and typing due in it. A
    // path that resolves to nothing is written to stderr and makes the result false.
    bool BeforeFrame(int64_t frame) const;

private:
    std::vector<Click> _clicks;
    std::vector<Typing> _typing;
};
