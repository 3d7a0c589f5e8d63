// What the run report says about ads: every request with its kind and age flags, and every
// show asked for with its outcome, as the provider's events settle it. The lists have a fixed
// capacity, reserved up front, so settling an outcome during play allocates nothing.
#pragma once

#include "engine/ads/AdsProvider.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AdReport {
public:
    // Entries kept per list; later ones are only counted.
    static constexpr size_t MaxEntries = 1000;

    AdReport();

    // Registers the report's "ads" key, read from the controller's report at the end.
    static void Register();

    // A request; its outcome is "pending" until SettleRequest. Returns its index or -1.
    int Request(const char* kind, const engine::AdRequest& request);
    // outcome and detail must outlive the report (string literals).
    void SettleRequest(int index, const char* outcome, const char* detail = "");
    // A show asked for; outcome is final, or "pending" until Settle. Returns its index or -1.
    int Show(const char* kind, const char* outcome, const char* reward = nullptr);
    void Settle(int index, const char* outcome);
    // The outcome recorded for a show; "" for -1 or a dropped one.
    const char* Outcome(int index) const;
    // Adds the message the player was shown to a show's entry.
    void SetMessage(int index, const std::string& message);

    nlohmann::ordered_json Json() const;

private:
    struct Moment {
        double realTime = 0.0;
        double gameTime = 0.0;
        UIController::UIType screen = UIController::UIType::Display;
    };
    struct RequestEntry {
        Moment at;
        const char* kind = "";
        engine::AdRequest request;
        const char* outcome = "pending";
        const char* detail = "";
    };
    struct ShowEntry {
        Moment at;
        const char* kind = "";
        const char* reward = nullptr;
        int32_t adsDelayCounter = 0;
        const char* outcome = "pending";
        std::string message;
    };
    static Moment Now();

    std::vector<RequestEntry> _requests;
    std::vector<ShowEntry> _shows;
    int64_t _droppedRequests = 0;
    int64_t _droppedShows = 0;
};
