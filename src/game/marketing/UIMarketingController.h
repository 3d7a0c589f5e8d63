// The main menu's cross-promotion button: which of the maker's other games is promoted, the
// slide of the button in and out at one edge, and the tap that opens the game's store page.
// The game list comes from the maker's ad server; until it answers, nothing is promoted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/web/WebRequest.h"
#include "game/core/Singleton.h"
#include "game/presentation/UIRectPunchScaleAnimator.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One promoted game, as the server lists it.
struct CrossPromotionGameData {
    int32_t Pid = 0;
    std::string ImageURL;
    std::string RedirectURL;
};

// The server's answer.
struct CrossPromotionData {
    std::vector<CrossPromotionGameData> CrossPromotionGameDataList;

    // The answer's text read as JSON; empty when it is not JSON or a known member has the wrong
    // type. Missing members keep their defaults; unknown ones are ignored.
    static std::optional<CrossPromotionData> Parse(std::string_view text);
};

class UIMarketingController : public engine::Component, public Singleton<UIMarketingController> {
    DEEPSHOT_REFLECT(UIMarketingController);

public:
    enum class CrossPromotionType : int32_t { Bottom = 0, LeftSide = 1, RightSide = 2 };

    static constexpr float SlideDuration = 0.4f;
    // Settings section and keys of the maker's ad server.
    static constexpr const char* SettingsSection = "adServer";
    static constexpr const char* HostKey = "host";
    static constexpr const char* TimeoutKey = "timeoutSeconds";
    static constexpr const char* ListPath = "/crosspromotion?pid=";
    // Downloaded icons are drawn at this scale, pivot at the centre.
    static constexpr float IconPixelsPerUnit = 100.0f;

    // Takes Instance only when it is empty; activates the button and takes its parts (its
    // rectangle, icon image and pulse); asks the ad server for the list when online.
    void Awake() override;
    void OnDestroy() override;

    // Slides the button in when a game is selected and available, online, for players of 13
    // and over, and only while the main menu is the active screen.
    void DisplayCrossPromotion();
    // Puts the button away at once and, when due, picks the next game.
    void HideCrossPromotion();
    // The button's tap: remembers the game for good and opens its store page.
    void CrossPromotionClicked();
    // A new game is picked at the next hide.
    void UpdateCrossPromotionGame() { _updateCrossPromotionGame = true; }

    // May be empty (no answer yet).
    const std::optional<::CrossPromotionData>& CrossPromotionData() const {
        return _crossPromotionData;
    }
    bool CrossPromotionGameLoaded() const { return _crossPromotionGameLoaded; }
    bool CrossPromotionDisplayed() const { return _crossPromotionDisplayed; }

    // Shown and hidden anchored position of the button on its axis, in canvas units.
    static float ShownPosition(CrossPromotionType type);
    static float HiddenPosition(CrossPromotionType type);

    // Identifiers received, ascending, without this game's own; and those not yet tapped.
    const std::vector<int32_t>& pidList() const { return _pidList; }
    const std::vector<int32_t>& availablePidList() const { return _availablePidList; }

private:
    engine::Task RequestCrossPromotionGameData();
    engine::Task GetPNG();
    // Takes a parsed answer in: new games by Pid (the first entry wins), sorted, own id out.
    void AddGames(const ::CrossPromotionData& data, int32_t ownPid);
    // The ad server's request with the timeout of the settings.
    static engine::WebRequestPtr Request(const std::string& url, bool image);
    void SetupAvailablePidList();
    void SetupCrossPromotion();
    void SlideTo(float position, float duration);

    std::vector<int32_t> _pidList;
    std::vector<int32_t> _availablePidList;
    std::optional<CrossPromotionGameData> _selectedCrossPromotionGameData;
    std::optional<::CrossPromotionData> _crossPromotionData;
    bool _crossPromotionGameLoaded = false;
    bool _updateCrossPromotionGame = true;
    std::map<int32_t, CrossPromotionGameData> _crossPromotionGameDataDictionary;
    CrossPromotionType _crossPromotionType = CrossPromotionType::Bottom;
    engine::Ref<engine::GameObject> _crossPromotionObject;
    engine::Ref<engine::RectTransform> _crossPromotionRect;
    engine::Ref<engine::Image> _crossPromotionIconImage;
    // The button's pulse while it is shown; may be null.
    engine::Ref<UIRectPunchScaleAnimator> _uiCrossPromotionRectPunchScaleAnimator;
    engine::Sequence _crossPromotionAnimationSequence;
    bool _crossPromotionDisplayed = false;
    // The icon download of the selected game; a new pick aborts the one in flight.
    engine::TaskHandle _getPngTask;
    engine::WebRequestPtr _iconRequest;
};

DEEPSHOT_ENUM_NAMES(UIMarketingController::CrossPromotionType,
                    {UIMarketingController::CrossPromotionType::Bottom, "Bottom"},
                    {UIMarketingController::CrossPromotionType::LeftSide, "LeftSide"},
                    {UIMarketingController::CrossPromotionType::RightSide, "RightSide"});
