// The ads part of the run report: the lists, the moments (real and game time, the active
// screen) they carry, and their JSON, built once at the end.
#include "game/marketing/AdReport.h"

#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"
#include "game/marketing/AdController.h"
#include "game/save/SaveGameController.h"

namespace {

// Keeps ad requests and shows in two capped, append-only lists and turns them into JSON on demand.
// Request and Show stamp a new entry through Now and return its index, which the caller hands back
// to SettleRequest, Settle, SetMessage or Outcome. Entries are not removed or reordered, so an
// index stays good for the report's life. Register lets the run report pull Json through the
// AdController instance.
nlohmann::ordered_json MomentJson(double realTime, double gameTime, UIController::UIType screen) {
    nlohmann::ordered_json at;
    at["realTime"] = realTime;
    at["gameTime"] = gameTime;
    at["screen"] = std::string(engine::EnumToName(screen));
    return at;
}

} // namespace

AdReport::AdReport() {
    // Request and Show refuse entries at this same limit, so neither vector outgrows its
    // reservation.
    _requests.reserve(MaxEntries);
    _shows.reserve(MaxEntries);
}

void AdReport::Register() {
    // The lambda captures nothing and looks the controller up when called, so an absent instance
    // yields JSON null instead of a dangling pointer.
    engine::RunReport::SetProvider("ads", []() -> nlohmann::ordered_json {
        const AdController* ads = AdController::Instance();
        return ads != nullptr ? ads->Report().Json() : nlohmann::ordered_json(nullptr);
    });
}

AdReport::Moment AdReport::Now() {
    const UIController* ui = UIController::Instance();
    return {engine::Time::realtimeAsDouble(), engine::Time::timeAsDouble(),
            ui != nullptr ? ui->ActiveUI() : UIController::UIType::Display};
}

int AdReport::Request(const char* kind, const engine::AdRequest& request) {
    // With 1000 entries stored, the next request only raises the counter and gets -1, which
    // SettleRequest ignores.
    if (_requests.size() >= MaxEntries) {
        ++_droppedRequests;
        return -1;
    }
    // The request is copied, but kind is kept as a bare pointer and must outlive the report.
    _requests.push_back({Now(), kind, request, "pending", ""});
    return static_cast<int>(_requests.size()) - 1;
}

void AdReport::SettleRequest(int index, const char* outcome, const char* detail) {
    if (index >= 0 && static_cast<size_t>(index) < _requests.size()) {
        _requests[static_cast<size_t>(index)].outcome = outcome;
        // Settling again overwrites both fields, so a call without detail clears an earlier one.
        _requests[static_cast<size_t>(index)].detail = detail;
    }
}

int AdReport::Show(const char* kind, const char* outcome, const char* reward) {
    if (_shows.size() >= MaxEntries) {
        ++_droppedShows;
        return -1;
    }
    ShowEntry& entry = _shows.emplace_back();
    entry.at = Now();
    entry.kind = kind;
    entry.reward = reward;
    // The counter is captured at the moment of the show; without a save controller it stays 0.
    if (SaveGameController* save = SaveGameController::Instance()) {
        entry.adsDelayCounter = save->SaveGameData().AdsDelayCounter;
    }
    entry.outcome = outcome;
    return static_cast<int>(_shows.size()) - 1;
}

void AdReport::Settle(int index, const char* outcome) {
    if (index >= 0 && static_cast<size_t>(index) < _shows.size()) {
        _shows[static_cast<size_t>(index)].outcome = outcome;
    }
}

const char* AdReport::Outcome(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _shows.size()) {
        return "";
    }
    return _shows[static_cast<size_t>(index)].outcome;
}

void AdReport::SetMessage(int index, const std::string& message) {
    if (index >= 0 && static_cast<size_t>(index) < _shows.size()) {
        // The text is copied, so unlike an outcome it may be a temporary.
        _shows[static_cast<size_t>(index)].message = message;
    }
}

nlohmann::ordered_json AdReport::Json() const {
    // An explicit array makes an empty list print as [] and not null.
    nlohmann::ordered_json requests = nlohmann::ordered_json::array();
    for (const RequestEntry& r : _requests) {
        nlohmann::ordered_json entry = MomentJson(r.at.realTime, r.at.gameTime, r.at.screen);
        entry["kind"] = r.kind;
        entry["childDirected"] = r.request.TagForChildDirectedTreatment;
        nlohmann::ordered_json extras = nlohmann::ordered_json::object();
        for (const auto& [key, value] : r.request.Extras) {
            extras[key] = value;
        }
        entry["extras"] = std::move(extras);
        entry["outcome"] = r.outcome;
        // Reads the first character, so detail may be empty but not null.
        if (r.detail[0] != '\0') {
            entry["detail"] = r.detail;
        }
        requests.push_back(std::move(entry));
    }
    nlohmann::ordered_json shows = nlohmann::ordered_json::array();
    for (const ShowEntry& s : _shows) {
        nlohmann::ordered_json entry = MomentJson(s.at.realTime, s.at.gameTime, s.at.screen);
        entry["kind"] = s.kind;
        // Null means no reward was named, and the key is left out.
        if (s.reward != nullptr) {
            entry["reward"] = s.reward;
        }
        entry["adsDelayCounter"] = s.adsDelayCounter;
        entry["outcome"] = s.outcome;
        if (!s.message.empty()) {
            entry["message"] = s.message;
        }
        shows.push_back(std::move(entry));
    }
    nlohmann::ordered_json out;
    out["requests"] = std::move(requests);
    out["shows"] = std::move(shows);
    // Stored plus dropped gives the total: 1000 entries and 5 dropped mean 1005 requests.
    out["droppedRequests"] = _droppedRequests;
    out["droppedShows"] = _droppedShows;
    return out;
}
