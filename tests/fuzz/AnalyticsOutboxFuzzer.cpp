// The analytics outbox file from bytes, as a crash or an older run may have left it: what the
// outbox keeps must be at most MaxEvents events of the game's own form, and its rewritten file
// must read back to the same events.
#include "FuzzScratch.h"

#include "engine/platform/Application.h"
#include "game/marketing/AnalyticsOutbox.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Events(const AnalyticsOutbox& outbox) {
    std::vector<std::string> events;
    for (size_t i = 0; i < outbox.size(); ++i) {
        events.push_back(outbox.event(i));
    }
    return events;
}

[[noreturn]] void Fail(const char* what, const std::string& event) {
    std::fprintf(stderr, "analytics outbox: %s\n%s\n", what, event.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Application::SetPersistentDataPath((FuzzScratch::Folder() / "save").string());
    std::filesystem::create_directories(FuzzScratch::Folder() / "save");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScratch::Write(std::string("save/") + AnalyticsOutbox::FileName, data, size);
    std::vector<std::string> kept;
    {
        // No address: nothing is ever sent.
        const AnalyticsOutbox outbox("");
        kept = Events(outbox);
    }
    if (kept.size() > AnalyticsOutbox::MaxEvents) {
        Fail("more events than the outbox holds", std::to_string(kept.size()));
    }
    for (const std::string& event : kept) {
        const nlohmann::json j = nlohmann::json::parse(event, nullptr, false);
        if (!j.is_object() || j.size() != 4 || !j.contains("name") || !j.contains("seq")) {
            Fail("an event not of the game's form", event);
        }
    }
    const AnalyticsOutbox reread("");
    if (Events(reread) != kept) {
        Fail("the rewritten file reads back to other events", std::to_string(kept.size()));
    }
    return 0;
}
