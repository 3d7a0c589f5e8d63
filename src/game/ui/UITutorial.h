// The how-to-play screen over the HUD at the start of a run: its pages, the row of indicators
// (one a page, the current one styled apart), the page moves and the pages' own animations.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/ui/TutorialPageIndexData.h"
#include "game/ui/UIScreen.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class UITutorial : public UIScreen {
    DEEPSHOT_REFLECT(UITutorial);

public:
    enum class DisplayType : int32_t { FirstLaunch, Always };

    // The tween animator kinds a page may carry, in the order they are started and stopped.
    static constexpr std::array<std::string_view, 10> PageAnimatorKinds = {
        "UIImageColorAnimator",      "UIImageSpriteAnimator",    "UIRectAnchoredPositionAnimator",
        "UIRectDoubleScaleAnimator", "UIRectPunchScaleAnimator", "UIRectRotationAnimator",
        "UIRectScaleAnimator",       "UIRectSizeDeltaAnimator",  "UITextAlphaAnimator",
        "UITextColorAnimator"};

    // Before the first frame: the page container fills its anchors, then the pages are set up.
    void Start() override;

    // Opens the tutorial when it is due; the HUD calls it at the start of every run.
    void DisplayTutorial();
    // Contract, then the game stands still (time scale 0) and the current page animates.
    void Display(bool displayUIBackground) override;
    // Contract, then the game runs again and every page animation stops.
    void Hide(bool hideUIBackground) override;

    // Collects the pages, copies the indicator once per further page and styles them.
    void SetupTutorial();
    // Page moves; a move past either end is ignored.
    void FirstTutorialPage();
    void NextTutorialPage();
    void PreviousTutorialPage();
    void StartAnimationsCurrentTutorialPage();
    void StopAllTutorialPageAnimations();

    // For each kind in kinds, the first component of that registered kind on page or below it
    // runs its entry point `operation`; kinds without such an entry point are skipped.
    static void RunPageAnimators(const engine::GameObject& page,
                                 std::span<const std::string_view> kinds,
                                 std::string_view operation);

    int32_t CurrentTutorialPageIndex() const { return _currentTutorialPageIndex; }
    int32_t MaxTutorialPages() const { return _maxTutorialPages; }
    const std::vector<engine::Ref<engine::GameObject>>& TutorialPageList() const {
        return _tutorialPageList;
    }
    const std::vector<engine::Ref<engine::Image>>& TutorialPageIndexArray() const {
        return _tutorialPageIndexArray;
    }

private:
    void MoveTo(int32_t index);
    void StyleIndicators();
    // Only the current page is shown.
    void ShowCurrentPage();

    bool _tutorialEnabled = true;
    DisplayType _displayType = DisplayType::FirstLaunch;
    engine::Ref<engine::RectTransform> _tutorialPageContainer;
    engine::Ref<engine::RectTransform> _tutorialPageIndexContainer;
    engine::Ref<engine::GameObject> _previousTutorialPageButtonObject;
    engine::Ref<engine::GameObject> _nextTutorialPageButtonObject;
    TutorialPageIndexData _tutorialPageIndexData;
    TutorialPageIndexData _selectedTutorialPageIndexData;
    int32_t _maxTutorialPages = 1;
    int32_t _currentTutorialPageIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> _tutorialPageList;
    std::vector<engine::Ref<engine::Image>> _tutorialPageIndexArray;
};

DEEPSHOT_ENUM_NAMES(UITutorial::DisplayType, {UITutorial::DisplayType::FirstLaunch, "FirstLaunch"},
                    {UITutorial::DisplayType::Always, "Always"});
