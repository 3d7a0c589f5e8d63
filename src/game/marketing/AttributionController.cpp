// Attribution settings read from data/settings.json, and the component's registration.
#include "game/marketing/AttributionController.h"

#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/util/StringExtension.h"

namespace {

// The value of key in the attribution section, else in the analytics one; null when neither.
const nlohmann::json* Find(const char* key) {
    // The order of the sections decides: a key present in the first one wins, even when its value
    // has a type Awake then refuses, and the second is not consulted.
    for (const char* section :
         {AttributionController::SettingsSection, AttributionController::FallbackSettingsSection}) {
        const nlohmann::json& values = engine::Settings::Section(section);
        if (auto it = values.find(key); it != values.end()) {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace

void AttributionController::Awake() {
    // A component that fails the claim reads no settings and keeps the defaults, attribution
    // enabled and an empty appGUID.
    if (!ClaimInstance(this)) {
        return;
    }
    // A missing key leaves the default true standing without a word, while a value such as "false"
    // in quotes also leaves it but logs a warning.
    if (const nlohmann::json* enabled = Find("attributionEnabled")) {
        if (enabled->is_boolean()) {
            _attributionEnabled = enabled->get<bool>();
        } else {
            Debug::LogWarning("AttributionController - attributionEnabled is not true or false");
        }
    }
    if (const nlohmann::json* guid = Find("appGUID")) {
        if (guid->is_string()) {
            _appGUID = StringExtension::RemoveWhiteSpaces(guid->get<std::string>());
        } else {
            Debug::LogWarning("AttributionController - appGUID is not a string");
        }
    }
}

void AttributionController::Setup() {
}

// Registers no fields, since both values come from the settings in Awake.
template <>
void engine::ComponentRegistration<AttributionController>::Describe(
    TypeBuilder<AttributionController>&) {
}
DEEPSHOT_REGISTER(AttributionController);
