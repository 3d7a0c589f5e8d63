// What the run report says about ads: every request with its kind and age flags, and every
// show asked for with its outcome, as the provider's events settle it. Fixed-size lists.
#pragma once

#include "engine/ads/AdsProvider.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

class AdReport {
public:
    // Entries kept per list; later ones are only counted.
    static constexpr size_t MaxEntries = 1000;

    // Registers the report's "ads" key, read from the controller's report at the end.
    static void Register();

    // A request; its outcome is "pending" until SettleRequest. Returns its index or -1.
    int Request(const char* kind, const engine::AdRequest& request);
    void SettleRequest(int index, const std::string& outcome);
    // Adds the message the player was shown to a show's entry.
    void SetMessage(int index, const std::string& message);
    // A show asked for; outcome is final, or "pending" until Settle. Returns its index or -1.
    int Show(const char* kind, const std::string& outcome, const char* reward = nullptr);
    // Sets the outcome of a pending show (index from Show; -1 is ignored).
    void Settle(int index, const char* outcome);
    // The outcome recorded for a show; empty for -1 or a dropped one.
    std::string Outcome(int index) const;

    nlohmann::ordered_json Json() const;

private:
    nlohmann::ordered_json _requests = nlohmann::ordered_json::array();
    nlohmann::ordered_json _shows = nlohmann::ordered_json::array();
    int64_t _droppedRequests = 0;
    int64_t _droppedShows = 0;
};
