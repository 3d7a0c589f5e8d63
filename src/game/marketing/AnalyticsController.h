// Records the game's named analytics events through the analytics client, and holds the age
// rule for data collection: nothing at all is recorded for a player under 13.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Singleton.h"
#include "game/marketing/AnalyticsOutbox.h"

#include <memory>
#include <string>

class AnalyticsController : public engine::Component, public Singleton<AnalyticsController> {
    DEEPSHOT_REFLECT(AnalyticsController);

public:
    // Settings section naming the upload address ("uploadUrl"; empty or absent = no traffic).
    static constexpr const char* SettingsSection = "analytics";

    AnalyticsController() = default;
    // A copy starts without a client; only the Instance opens one.
    AnalyticsController(const AnalyticsController& other) : engine::Component(other) {}

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Records one event with no parameters, unless the age gate's range is YoungerThanThirteen.
    void CustomEvent(const std::string& eventName);

    // The client; null on a duplicate and after destruction.
    const AnalyticsOutbox* Outbox() const { return _outbox.get(); }

private:
    std::unique_ptr<AnalyticsOutbox> _outbox;
};
