// The in-game HUD screen: showing it starts the run; it carries the mission line and its
// flashes, the two reward-video offers shown outside runs, and the check that ends the ad-free
// hour.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/ui/UIScreen.h"

#include <cstdint>

class UIGame : public UIScreen, public Singleton<UIGame> {
    DEEPSHOT_REFLECT(UIGame);

public:
    enum class DisplayRewardVasedVideoAdType : int32_t { Currency, AdsTemporarilyDisabled };

    static constexpr const char* MissionsCompleteText = "Missions Complete!";
    static constexpr const char* FlairColorHex = "#57FF6DFF";
    static constexpr int64_t AdsPauseMinutes = 60;
    static constexpr const char* UnreadableAdsPauseLog =
        "UIGame - the stored start of the ads pause cannot be read; the ads pause ends now";

    // Takes Instance when it is empty; fetches the complete label's rectangle, captures the
    // colours the flashes return to, and shows the configured offer button.
    void Awake() override;
    // The ads-pause check (only for the AdsTemporarilyDisabled offer).
    void Update() override;

    // Screen contract, then: run counted, tutorial check, run started, continue offer renewed,
    // offer hidden, mission line rewritten, banner shown, next cross-promotion picked.
    void Display(bool displayUIBackground) override;
    // Screen contract, then the banner goes and the offer comes back.
    void Hide(bool hideUIBackground) override;

    // Rewrites the mission line from the mission controller's current state.
    void UpdateMissionInfo();
    // Flashes the mission line (scaled time): the count on progress; the complete label, with
    // the MissionComplete sound, on a mission completed during the run.
    void FlairMissionInfo();

    // Whole minutes from one local moment to another (seconds), halves to the even neighbour.
    static int64_t RoundedMinutesBetween(int64_t fromSeconds, int64_t toSeconds);

    DisplayRewardVasedVideoAdType OfferType() const { return _displayRewardVasedVideoAdType; }
    void set_OfferType(DisplayRewardVasedVideoAdType type) {
        _displayRewardVasedVideoAdType = type;
    }
    // May be null (not in the scene).
    engine::GameObject* CurrencyButton() const {
        return _rewardBasedVideoAdCurrencyButtonObject.get();
    }
    engine::GameObject* AdsTemporarilyDisabledButton() const {
        return _rewardBasedVideoAdAdsTemporarilyDisabledButtonObject.get();
    }

private:
    void CheckAdsTemporarilyDisabled();
    // The offer button of the configured type comes back (the ads-pause one only while ads show).
    void ShowOffer();

    DisplayRewardVasedVideoAdType _displayRewardVasedVideoAdType =
        DisplayRewardVasedVideoAdType::Currency;
    engine::Ref<engine::GameObject> _rewardBasedVideoAdCurrencyButtonObject;
    engine::Ref<engine::GameObject> _rewardBasedVideoAdAdsTemporarilyDisabledButtonObject;
    engine::Ref<engine::Text> _missionContentText;
    engine::Ref<engine::Text> _missionCurrentCounterText;
    engine::Color _missionCurrentCounterTextSourceColor;
    engine::Ref<engine::Text> _missionMaxCounterText;
    engine::Ref<engine::Text> _missionCompleteText;
    engine::Color _missionCompleteTextSourceColor;
    engine::Ref<engine::RectTransform> _missionCompleteTextRect;

    // The flashes still running; a new flash ends the one before so they never fight.
    engine::Sequence _counterFlair;
    engine::Sequence _completeFlair;
    engine::TweenHandle _completePunch;
};

DEEPSHOT_ENUM_NAMES(UIGame::DisplayRewardVasedVideoAdType,
                    {UIGame::DisplayRewardVasedVideoAdType::Currency, "Currency"},
                    {UIGame::DisplayRewardVasedVideoAdType::AdsTemporarilyDisabled,
                     "AdsTemporarilyDisabled"});
