// Command-line taps and typing, turned into scripted input at their frames.
#include "game/bot/ClickScript.h"

#include "engine/input/InputScript.h"
#include "game/bot/TapTarget.h"

#include <charconv>
#include <cstdio>

namespace {

// Splits "WHAT@FRAME" at its last '@'; option and example name the option in the message.
bool SplitAtFrame(const std::string& text, const char* option, const char* example,
                  std::string& what, int64_t& frame, std::string& error) {
    // The last '@' splits the text, so the part before it may contain the sign itself: "a@b@400"
    // gives "a@b" and 400. With no '@', or with nothing before the only one, the text is refused.
    size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) {
        error = std::string(option) + ": expected " + example;
        return false;
    }
    const char* first = text.data() + at + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, frame);
    // from_chars stops at the first character it can't use, so end must equal last to refuse
    // "300x". An empty number or one too large for int64_t fails as well, and "-5" parses but
    // falls below 1. After a failure frame may already hold the parsed number, while what is still
    // untouched.
    if (ec != std::errc{} || end != last || first == last || frame < 1) {
        error = std::string(option) + ": the frame after '@' must be a whole number from 1 (" +
                text + ")";
        return false;
    }
    what = text.substr(0, at);
    return true;
}

} // namespace

bool ClickScript::Parse(const std::string& text, Click& out, std::string& error) {
    return SplitAtFrame(text, "--click", "PATH@FRAME, for example UI/MainMenu/Panel/Play@300",
                        out.path, out.frame, error);
}

bool ClickScript::ParseTyping(const std::string& text, Typing& out, std::string& error) {
    return SplitAtFrame(text, "--type", "TEXT@FRAME, for example 1990@400", out.text, out.frame,
                        error);
}

bool ClickScript::BeforeFrame(int64_t frame) const {
    bool ok = true;
    for (const Click& click : _clicks) {
        if (click.frame != frame) {
            continue;
        }
        engine::GameObject* target = TapTarget::FindByPath(click.path);
        // A path that finds nothing and an object without a screen centre both leave point empty,
        // so they share the one message below.
        auto point = target != nullptr ? TapTarget::ScreenCentre(*target) : std::nullopt;
        if (!point) {
            std::fprintf(stderr, "--click: no object to tap at '%s' (frame %lld)\n",
                         click.path.c_str(), static_cast<long long>(frame));
            // The loop goes on after a miss, so the other taps and typing due in this frame are
            // still queued.
            ok = false;
            continue;
        }
        // An inactive target only earns a warning: the tap is still sent to its centre and the
        // result stays true.
        if (!target->activeInHierarchy()) {
            std::fprintf(stderr, "--click: '%s' is inactive at frame %lld; tapping anyway\n",
                         click.path.c_str(), static_cast<long long>(frame));
        }
        engine::InputScript::Tap(0, *point);
    }
    for (const Typing& typing : _typing) {
        if (typing.frame == frame) {
            engine::InputScript::TypeText(typing.text);
        }
    }
    return ok;
}
