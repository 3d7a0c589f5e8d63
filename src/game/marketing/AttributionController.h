// Holds the install-attribution settings (whether attribution is wanted, the app's identifier
// with the service). The game passes nothing to the service and starts nothing itself.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

#include <string>

class AttributionController : public engine::Component, public Singleton<AttributionController> {
    DEEPSHOT_REFLECT(AttributionController);

public:
    // Read from the "attribution" section when it has the key, else from "analytics".
    static constexpr const char* SettingsSection = "attribution";
    static constexpr const char* FallbackSettingsSection = "analytics";

    // Reads "attributionEnabled" (bool) and "appGUID" (white space removed) from settings.
    void Awake() override;

    // Called by the age gate for players of 13 or older; starts nothing.
    void Setup();

    bool AttributionEnabled() const { return _attributionEnabled; }
    const std::string& AppGUID() const { return _appGUID; }

private:
    bool _attributionEnabled = true;
    std::string _appGUID;
};
