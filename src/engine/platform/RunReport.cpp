// Storage of report keys in the order they were first set.
#include "engine/platform/RunReport.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Collects keyed values and builds one JSON object from them on demand. Slot finds a key's entry
// or appends one, so setting a key again keeps its place. Build prefers a provider's answer to the
// stored value.
struct Entry {
    std::string key;
    nlohmann::ordered_json value;
    RunReport::Provider provider;
};

std::vector<Entry>& E() {
    static std::vector<Entry> entries;
    return entries;
}

Entry& Slot(const std::string& key) {
    for (auto& e : E()) {
        if (e.key == key) {
            return e;
        }
    }
    E().push_back(Entry{key, nullptr, nullptr});
    return E().back();
}

} // namespace

void RunReport::Set(const std::string& key, nlohmann::ordered_json value) {
    Entry& e = Slot(key);
    e.value = std::move(value);
    // Build would otherwise still ask the earlier provider and ignore the new value.
    e.provider = nullptr;
}

void RunReport::SetProvider(const std::string& key, Provider provider) {
    Slot(key).provider = std::move(provider);
}

nlohmann::ordered_json RunReport::Build() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& e : E()) {
        out[e.key] = e.provider ? e.provider() : e.value;
    }
    return out;
}

void RunReport::Reset() {
    E().clear();
}

} // namespace engine
