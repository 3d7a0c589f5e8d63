// Cross-promotion: the checks before the button shows, its slide in and jump out, the pick of
// the next game and the tap that remembers the game and opens its store page.
#include "game/marketing/UIMarketingController.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/debug/Debug.h"
#include "game/level/ListExtension.h"
#include "game/marketing/AnalyticsController.h"
#include "game/presentation/AudioController.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Event(const char* name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(name);
    }
}

} // namespace

float UIMarketingController::ShownPosition(CrossPromotionType type) {
    switch (type) {
    case CrossPromotionType::Bottom:
        return 24.0f;
    case CrossPromotionType::LeftSide:
        return 8.0f;
    case CrossPromotionType::RightSide:
        return -8.0f;
    }
    return 0.0f;
}

float UIMarketingController::HiddenPosition(CrossPromotionType type) {
    switch (type) {
    case CrossPromotionType::Bottom:
    case CrossPromotionType::LeftSide:
        return -85.0f;
    case CrossPromotionType::RightSide:
        return 85.0f;
    }
    return 0.0f;
}

void UIMarketingController::Awake() {
    TakeInstanceIfEmpty(this);
    engine::GameObject* button = _crossPromotionObject.get();
    if (button == nullptr) {
        return;
    }
    button->SetActive(true);
    _crossPromotionRect = dynamic_cast<engine::RectTransform*>(button->transform());
    _crossPromotionIconImage = button->GetComponentInChildren<engine::Image>(true);
    _uiCrossPromotionRectPunchScaleAnimator =
        engine::Ref<UIRectPunchScaleAnimator>(button->GetComponent<UIRectPunchScaleAnimator>());
    // The game list is asked of the maker's ad server once that client exists; until then no
    // game is selected and the button stays away.
}

void UIMarketingController::SetupAvailablePidList() {
    std::vector<int32_t> used;
    if (SaveGameController* save = SaveGameController::Instance()) {
        used = save->SaveGameData().CrossPromotionUsedPidList;
    }
    _availablePidList.clear();
    for (int32_t pid : _pidList) {
        if (!Contains(used, pid) && !Contains(_availablePidList, pid)) {
            _availablePidList.push_back(pid);
        }
    }
}

void UIMarketingController::SetupCrossPromotion() {
    if (_availablePidList.empty()) {
        return;
    }
    int32_t pid = ListExtension::GetRandomItem(_availablePidList);
    if (auto it = _crossPromotionGameDataDictionary.find(pid);
        it != _crossPromotionGameDataDictionary.end()) {
        _selectedCrossPromotionGameData = it->second;
    }
}

void UIMarketingController::SlideTo(float position, float duration) {
    _crossPromotionAnimationSequence.Kill();
    engine::RectTransform* rect = _crossPromotionRect.get();
    if (rect == nullptr) {
        return;
    }
    bool vertical = _crossPromotionType == CrossPromotionType::Bottom;
    engine::TweenHandle move = vertical ? engine::DOAnchorPosY(rect, position, duration)
                                        : engine::DOAnchorPosX(rect, position, duration);
    _crossPromotionAnimationSequence = engine::Sequence::Create().Append(
        duration > 0.0f ? move.SetEase(engine::Ease::OutBack) : move);
}

void UIMarketingController::DisplayCrossPromotion() {
    UIController* ui = UIController::Instance();
    UIPrivacyController* privacy = UIPrivacyController::Instance();
    if (!engine::Device::IsNetworkReachable() ||
        (privacy != nullptr &&
         privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) ||
        ui == nullptr || ui->ActiveUI() != UIController::UIType::MainMenu) {
        return;
    }
    if (_availablePidList.empty() || !_selectedCrossPromotionGameData) {
        Debug::Log("No cross-promotion game to show...");
        return;
    }
    int32_t pid = _selectedCrossPromotionGameData->Pid;
    if (!Contains(_availablePidList, pid) || pid <= 0) {
        return;
    }
    if (engine::GameObject* button = _crossPromotionObject.get()) {
        button->SetActive(true);
    }
    SlideTo(ShownPosition(_crossPromotionType), SlideDuration);
    if (UIRectPunchScaleAnimator* pulse = _uiCrossPromotionRectPunchScaleAnimator.get()) {
        pulse->StartAnimation();
    }
    _crossPromotionDisplayed = true;
    Event("UIMarketingCrossPromotionSaw");
}

void UIMarketingController::HideCrossPromotion() {
    SlideTo(HiddenPosition(_crossPromotionType), 0.0f);
    if (UIRectPunchScaleAnimator* pulse = _uiCrossPromotionRectPunchScaleAnimator.get()) {
        pulse->StopAnimation();
    }
    if (_availablePidList.empty()) {
        return;
    }
    if (_updateCrossPromotionGame) {
        _crossPromotionGameLoaded = false;
        _updateCrossPromotionGame = false;
        SetupCrossPromotion();
        // The icon download of the selected game comes with the ad-server client.
    }
    _crossPromotionDisplayed = false;
    if (engine::GameObject* button = _crossPromotionObject.get()) {
        button->SetActive(false);
    }
}

void UIMarketingController::CrossPromotionClicked() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
    if (!_selectedCrossPromotionGameData) {
        return;
    }
    int32_t pid = _selectedCrossPromotionGameData->Pid;
    std::erase(_availablePidList, pid);
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().CrossPromotionUsedPidList.push_back(pid);
        save->SaveGame();
    }
    std::string url = _selectedCrossPromotionGameData->RedirectURL;
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer && !url.empty() &&
        url.find("mt=8") == std::string::npos) {
        if (url.find('&') != std::string::npos) {
            if (size_t at = url.find("&utm_campaign"); at != std::string::npos) {
                url.replace(at, 1, "?mt=8&");
            }
        } else {
            url += "?mt=8";
        }
    }
    Event("UIMarketingCrossPromotionClicked");
    engine::Application::OpenURL(url);
    _updateCrossPromotionGame = true;
    HideCrossPromotion();
}

template <>
void engine::ComponentRegistration<UIMarketingController>::Describe(
    TypeBuilder<UIMarketingController>& b) {
    b.Field("_crossPromotionType", &UIMarketingController::_crossPromotionType)
        .Field("_crossPromotionObject", &UIMarketingController::_crossPromotionObject)
        .EntryPoint("DisplayCrossPromotion", &UIMarketingController::DisplayCrossPromotion)
        .EntryPoint("HideCrossPromotion", &UIMarketingController::HideCrossPromotion)
        .EntryPoint("CrossPromotionClicked", &UIMarketingController::CrossPromotionClicked)
        .EntryPoint("UpdateCrossPromotionGame", &UIMarketingController::UpdateCrossPromotionGame);
}
DEEPSHOT_REGISTER(UIMarketingController);
