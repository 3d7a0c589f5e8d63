// The age check in front of the analytics client, the upload address from settings, and the
// component's registration.
#include "game/marketing/AnalyticsController.h"

#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/util/StringExtension.h"

#include <cctype>

namespace {

bool IsHttpAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    for (char& c : head) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return head.starts_with("http://") || head.starts_with("https://");
}

// Without a gate (between scenes) the stored answer still applies.
UIPrivacyController::AgeRangeType AgeRange() {
    if (const UIPrivacyController* gate = UIPrivacyController::Instance()) {
        return gate->AgeRange();
    }
    return UIPrivacyController::StoredAgeRange();
}

} // namespace

void AnalyticsController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    std::string url = StringExtension::RemoveWhiteSpaces(
        engine::Settings::GetString(SettingsSection, "uploadUrl"));
    if (!url.empty() && !IsHttpAddress(url)) {
        Debug::LogWarning("AnalyticsController - the upload address is not http or https; "
                          "events stay on the device");
        url.clear();
    }
    _outbox = std::make_unique<AnalyticsOutbox>(std::move(url));
}

void AnalyticsController::Update() {
    if (_outbox != nullptr) {
        // Events queued before the gate was answered stay on the device of a player under 13.
        _outbox->Poll(engine::Time::realtimeAsDouble(),
                      AgeRange() != UIPrivacyController::AgeRangeType::YoungerThanThirteen);
    }
}

void AnalyticsController::OnDestroy() {
    _outbox.reset();
}

void AnalyticsController::CustomEvent(const std::string& eventName) {
    if (_outbox == nullptr ||
        AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) {
        return;
    }
    _outbox->Record(eventName);
}

template <>
void engine::ComponentRegistration<AnalyticsController>::Describe(
    TypeBuilder<AnalyticsController>&) {
}
DEEPSHOT_REGISTER(AnalyticsController);
