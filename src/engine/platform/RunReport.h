// The JSON summary printed by --report: each subsystem adds its own keys through a provider
// that is asked once, when the program ends.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class RunReport {
public:
    using Provider = std::function<nlohmann::ordered_json()>;
    // Sets a fixed value under key (replacing an earlier one).
    static void Set(const std::string& key, nlohmann::ordered_json value);
    // Asks provider for the value of key when the report is written.
    static void SetProvider(const std::string& key, Provider provider);
    static nlohmann::ordered_json Build();
    static void Reset();
};

} // namespace engine
