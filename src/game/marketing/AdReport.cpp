// The ads part of the run report: the lists and the moments (real and game time) they carry.
#include "game/marketing/AdReport.h"

#include "engine/core/Time.h"
#include "engine/platform/RunReport.h"
#include "game/marketing/AdController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

namespace {

nlohmann::ordered_json Moment() {
    nlohmann::ordered_json at;
    at["realTime"] = engine::Time::realtimeAsDouble();
    at["gameTime"] = engine::Time::timeAsDouble();
    const UIController* ui = UIController::Instance();
    at["screen"] = std::string(
        engine::EnumToName(ui != nullptr ? ui->ActiveUI() : UIController::UIType::Display));
    return at;
}

} // namespace

void AdReport::Register() {
    engine::RunReport::SetProvider("ads", []() -> nlohmann::ordered_json {
        const AdController* ads = AdController::Instance();
        return ads != nullptr ? ads->Report().Json() : nlohmann::ordered_json(nullptr);
    });
}

int AdReport::Request(const char* kind, const engine::AdRequest& request) {
    if (_requests.size() >= MaxEntries) {
        ++_droppedRequests;
        return -1;
    }
    nlohmann::ordered_json entry = Moment();
    entry["kind"] = kind;
    entry["childDirected"] = request.TagForChildDirectedTreatment;
    nlohmann::ordered_json extras = nlohmann::ordered_json::object();
    for (const auto& [key, value] : request.Extras) {
        extras[key] = value;
    }
    entry["extras"] = std::move(extras);
    entry["outcome"] = "pending";
    _requests.push_back(std::move(entry));
    return static_cast<int>(_requests.size()) - 1;
}

void AdReport::SettleRequest(int index, const std::string& outcome) {
    if (index >= 0 && static_cast<size_t>(index) < _requests.size()) {
        _requests[static_cast<size_t>(index)]["outcome"] = outcome;
    }
}

void AdReport::SetMessage(int index, const std::string& message) {
    if (index >= 0 && static_cast<size_t>(index) < _shows.size()) {
        _shows[static_cast<size_t>(index)]["message"] = message;
    }
}

int AdReport::Show(const char* kind, const std::string& outcome, const char* reward) {
    if (_shows.size() >= MaxEntries) {
        ++_droppedShows;
        return -1;
    }
    nlohmann::ordered_json entry = Moment();
    entry["kind"] = kind;
    if (reward != nullptr) {
        entry["reward"] = reward;
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        entry["adsDelayCounter"] = save->SaveGameData().AdsDelayCounter;
    }
    entry["outcome"] = outcome;
    _shows.push_back(std::move(entry));
    return static_cast<int>(_shows.size()) - 1;
}

void AdReport::Settle(int index, const char* outcome) {
    if (index >= 0 && static_cast<size_t>(index) < _shows.size()) {
        _shows[static_cast<size_t>(index)]["outcome"] = outcome;
    }
}

std::string AdReport::Outcome(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _shows.size()) {
        return {};
    }
    return _shows[static_cast<size_t>(index)]["outcome"].get<std::string>();
}

nlohmann::ordered_json AdReport::Json() const {
    nlohmann::ordered_json out;
    out["requests"] = _requests;
    out["shows"] = _shows;
    out["droppedRequests"] = _droppedRequests;
    out["droppedShows"] = _droppedShows;
    return out;
}
