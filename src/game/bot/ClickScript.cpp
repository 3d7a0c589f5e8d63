// Command-line taps, turned into scripted touches at their frames.
#include "game/bot/ClickScript.h"

#include "engine/input/InputScript.h"
#include "game/bot/TapTarget.h"

#include <charconv>
#include <cstdio>

bool ClickScript::Parse(const std::string& text, Click& out, std::string& error) {
    size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) {
        error = "--click: expected PATH@FRAME, for example UI/MainMenu/Panel/Play@300";
        return false;
    }
    int64_t frame = 0;
    const char* first = text.data() + at + 1;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, frame);
    if (ec != std::errc{} || end != last || first == last || frame < 1) {
        error = "--click: the frame after '@' must be a whole number from 1 (" + text + ")";
        return false;
    }
    out.path = text.substr(0, at);
    out.frame = frame;
    return true;
}

bool ClickScript::BeforeFrame(int64_t frame) const {
    bool ok = true;
    for (const Click& click : _clicks) {
        if (click.frame != frame) {
            continue;
        }
        engine::GameObject* target = TapTarget::FindByPath(click.path);
        auto point = target != nullptr ? TapTarget::ScreenCentre(*target) : std::nullopt;
        if (!point) {
            std::fprintf(stderr, "--click: no object to tap at '%s' (frame %lld)\n",
                         click.path.c_str(), static_cast<long long>(frame));
            ok = false;
            continue;
        }
        if (!target->activeInHierarchy()) {
            std::fprintf(stderr, "--click: '%s' is inactive at frame %lld; tapping anyway\n",
                         click.path.c_str(), static_cast<long long>(frame));
        }
        engine::InputScript::Tap(0, *point);
    }
    return ok;
}
