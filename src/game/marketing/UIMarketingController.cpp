// Cross-promotion: the list request and its answer, the icon download, the checks before the
// button shows, its slide in and jump out, the pick of the next game and the tap that remembers
// the game and opens its store page. A failing server only ever costs one log line.
#include "game/marketing/UIMarketingController.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/debug/Debug.h"
#include "game/level/ListExtension.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/marketing/CrossPromotion.h"
#include "game/presentation/AudioController.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Without an analytics controller in the scene the event is dropped silently.
void Event(const char* name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(name);
    }
}

// A string member into out; false when present with another type.
bool ReadString(const nlohmann::json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    // An absent member counts as success and leaves out untouched, so the game keeps its empty
    // default.
    if (it == entry.end()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadGame(const nlohmann::json& entry, CrossPromotionGameData& game) {
    if (!entry.is_object()) {
        return false;
    }
    if (auto it = entry.find("Pid"); it != entry.end()) {
        // The parser stores non-negative integers as unsigned, so those are compared as uint64_t
        // first. Read straight as int64_t, 18446744073709551615 would turn into -1 and pass for a
        // valid Pid; here it is refused, as is 3000000000, which is above 2147483647.
        if (!it->is_number_integer() ||
            (it->is_number_unsigned()
                 ? it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                 : (it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                    it->get<int64_t>() > std::numeric_limits<int32_t>::max()))) {
            return false;
        }
        game.Pid = static_cast<int32_t>(it->get<int64_t>());
    }
    return ReadString(entry, "ImageURL", game.ImageURL) &&
           ReadString(entry, "RedirectURL", game.RedirectURL);
}

} // namespace

std::optional<CrossPromotionData> CrossPromotionData::Parse(std::string_view text) {
    // With the last argument false, bad JSON gives a discarded value instead of throwing, so the
    // test below is what catches it.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    CrossPromotionData data;
    auto list = root.find("CrossPromotionGameDataList");
    // An object without the list is a valid answer with no games, unlike the nullopt given for a
    // list of the wrong type.
    if (list == root.end()) {
        return data;
    }
    if (!list->is_array()) {
        return std::nullopt;
    }
    for (const nlohmann::json& entry : *list) {
        CrossPromotionGameData game;
        // One malformed entry rejects the whole answer, including the games already read.
        if (!ReadGame(entry, game)) {
            return std::nullopt;
        }
        data.CrossPromotionGameDataList.push_back(std::move(game));
    }
    return data;
}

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

// Each value lies on the opposite side of zero from its ShownPosition, so the two must be changed
// as a pair: the bottom button travels from -85 to 24, the right one from 85 to -8.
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
    _crossPromotionRect = button->rectTransform();
    // The icon is the CrossPromotion's own image, never the button's background.
    if (CrossPromotion* promotion = button->GetComponent<CrossPromotion>()) {
        _crossPromotionIconImage = engine::Ref<engine::Image>(promotion->IconImage());
    }
    _uiCrossPromotionRectPunchScaleAnimator =
        engine::Ref<UIRectPunchScaleAnimator>(button->GetComponent<UIRectPunchScaleAnimator>());
    // The list is requested only from here, so a player who is offline at this moment gets no
    // promotion until a controller awakes again.
    if (engine::Device::IsNetworkReachable()) {
        StartTask(RequestCrossPromotionGameData());
    }
}

void UIMarketingController::OnDestroy() {
    if (_iconRequest) {
        _iconRequest->Abort();
    }
}

engine::WebRequestPtr UIMarketingController::Request(const std::string& url, bool image) {
    engine::WebRequestPtr request =
        image ? engine::WebRequest::GetTexture(url) : engine::WebRequest::Get(url);
    const nlohmann::json& settings = engine::Settings::Section(SettingsSection);
    auto timeout = settings.find(TimeoutKey);
    // A missing or non-numeric timeout leaves the request's own default in place.
    if (timeout != settings.end() && timeout->is_number()) {
        request->set_timeout(timeout->get<double>());
    }
    return request;
}

// Runs once, from Awake. Whether or not a list arrives, it ends in HideCrossPromotion, and because
// _updateCrossPromotionGame starts true, that first hide also picks a game and starts its icon
// download if any game is available.
engine::Task UIMarketingController::RequestCrossPromotionGameData() {
    // The ads controller that knows this game's identifier may be created after this one.
    co_await engine::NextFrame{};
    // Stays 0 when there is no ads controller; the list is then requested with pid=0.
    int32_t ownPid = 0;
    if (const AdController* ads = AdController::Instance()) {
        ownPid = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer
                     ? ads->IOSTorvaneId()
                     : ads->AndroidTorvaneId();
    }
    const std::string host = engine::Settings::GetString(SettingsSection, HostKey);
    if (host.empty()) {
        Debug::LogWarning("Cross-promotion: no ad server is set");
    } else {
        engine::WebRequestPtr request = Request(host + ListPath + std::to_string(ownPid), false);
        co_await request->Send();
        if (request->result() != engine::WebRequest::Result::Success) {
            Debug::LogWarning("Cross-promotion: the game list request failed: " + request->error());
        } else if (auto data = ::CrossPromotionData::Parse(request->text())) {
            _crossPromotionData = std::move(data);
            // AddGames has to come first, because SetupAvailablePidList filters the _pidList it
            // fills.
            AddGames(*_crossPromotionData, ownPid);
            SetupAvailablePidList();
        } else {
            Debug::LogWarning("Cross-promotion: the game list is not valid JSON of games");
        }
    }
    HideCrossPromotion();
}

// A Pid enters _pidList only when the dictionary accepts it, which keeps the list free of
// duplicates. With entries 7, 3, 7 and own id 3, the second 7 is refused, the list sorts to 3, 7
// and ends as just 7. The dictionary still holds 3, but picks are drawn from the lists, so it is
// not chosen.
void UIMarketingController::AddGames(const ::CrossPromotionData& data, int32_t ownPid) {
    for (const CrossPromotionGameData& game : data.CrossPromotionGameDataList) {
        if (_crossPromotionGameDataDictionary.emplace(game.Pid, game).second) {
            ListExtension::AddToFront(_pidList, game.Pid);
        }
    }
    ListExtension::SortLowestToHighest(_pidList);
    std::erase(_pidList, ownPid);
}

engine::Task UIMarketingController::GetPNG() {
    if (!_selectedCrossPromotionGameData) {
        co_return;
    }
    // A task stopped while waiting does not reach the reset below, so its request is still held
    // here and has to be aborted.
    if (_iconRequest) {
        _iconRequest->Abort();
    }
    engine::WebRequestPtr request = Request(_selectedCrossPromotionGameData->ImageURL, true);
    // The member lets OnDestroy or a newer pick abort the download, while the local pointer keeps
    // the request alive for reading after the member is reset.
    _iconRequest = request;
    co_await request->Send();
    _iconRequest.reset();
    if (request->result() != engine::WebRequest::Result::Success) {
        Debug::LogWarning("Cross-promotion: the icon download failed: " + request->error());
        // The hide that started this task cleared the update flag, so hiding again here does not
        // pick another game and retry in a loop, unless UpdateCrossPromotionGame was called in the
        // meantime.
        HideCrossPromotion();
        co_return;
    }
    // Works on a copy, so the name, scale and pivot set below do not alter the request's own
    // sprite.
    auto icon = std::make_shared<engine::SpriteData>(*request->sprite());
    icon->name = "CrossPromotionIcon";
    icon->pixelsPerUnit = IconPixelsPerUnit;
    icon->pivot = {0.5f, 0.5f};
    if (engine::Image* image = _crossPromotionIconImage.get()) {
        image->set_sprite(std::move(icon));
    }
    _crossPromotionGameLoaded = true;
}

// Rebuilds the list from _pidList minus the games already tapped, keeping the ascending order: 3,
// 7, 9 with 7 used gives 3, 9. Without a save controller nothing counts as used.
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

// Picks at random among the untapped games, so the same game can come up again until it is tapped.
// With none left, the earlier selection stays in place.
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
    // The running slide is stopped first, otherwise a hide during the slide in would leave two
    // tweens moving the same rectangle.
    _crossPromotionAnimationSequence.Kill();
    engine::RectTransform* rect = _crossPromotionRect.get();
    if (rect == nullptr) {
        return;
    }
    bool vertical = _crossPromotionType == CrossPromotionType::Bottom;
    engine::TweenHandle move = vertical ? engine::DOAnchorPosY(rect, position, duration)
                                        : engine::DOAnchorPosX(rect, position, duration);
    // The overshooting ease is only for the visible slide; the zero duration used by
    // HideCrossPromotion is a plain jump.
    _crossPromotionAnimationSequence = engine::Sequence::Create().Append(
        duration > 0.0f ? move.SetEase(engine::Ease::OutBack) : move);
}

void UIMarketingController::DisplayCrossPromotion() {
    UIController* ui = UIController::Instance();
    UIPrivacyController* privacy = UIPrivacyController::Instance();
    // All checks come before anything moves, so a refused call leaves the button as it was.
    if (!engine::Device::IsNetworkReachable() ||
        (privacy != nullptr &&
         privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) ||
        ui == nullptr || ui->ActiveUI() != UIController::UIType::MainMenu) {
        return;
    }
    if (_availablePidList.empty() || !_selectedCrossPromotionGameData) {
        return;
    }
    int32_t pid = _selectedCrossPromotionGameData->Pid;
    // A tapped game stays selected until the next pick but has left the available list, so it is
    // refused here. The test for pid <= 0 also keeps out an entry the server sent without a Pid,
    // which was read as 0.
    if (!Contains(_availablePidList, pid) || pid <= 0) {
        return;
    }
    // HideCrossPromotion deactivates the button, so it is switched on again before the slide and
    // the pulse start.
    if (engine::GameObject* button = _crossPromotionObject.get()) {
        button->SetActive(true);
    }
    SlideTo(ShownPosition(_crossPromotionType), SlideDuration);
    if (UIRectPunchScaleAnimator* pulse = _uiCrossPromotionRectPunchScaleAnimator.get()) {
        pulse->StartAnimation();
    }
    _crossPromotionDisplayed = true;
    // Recorded on each call that passes the checks, even if the button was already out.
    Event("UIMarketingCrossPromotionSaw");
}

void UIMarketingController::HideCrossPromotion() {
    // Done before the empty-list return below, so the button that Awake activated leaves the
    // screen even when there is nothing to promote.
    SlideTo(HiddenPosition(_crossPromotionType), 0.0f);
    if (UIRectPunchScaleAnimator* pulse = _uiCrossPromotionRectPunchScaleAnimator.get()) {
        pulse->StopAnimation();
    }
    // Returning here keeps the update flag set, so a pick that is due waits for a later hide with
    // games available.
    if (_availablePidList.empty()) {
        return;
    }
    if (_updateCrossPromotionGame) {
        _crossPromotionGameLoaded = false;
        _updateCrossPromotionGame = false;
        // The pick must precede GetPNG, which reads the selected game's ImageURL. The old task is
        // stopped before the new one starts, so a late icon cannot replace that of the new game.
        SetupCrossPromotion();
        StopTask(_getPngTask);
        _getPngTask = StartTask(GetPNG());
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
    // Removes the game for this session; the saved list below is what SetupAvailablePidList uses
    // to keep it out in later runs. Saving before the store opens means the tap is kept even if
    // the game is closed while the player is away.
    std::erase(_availablePidList, pid);
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().CrossPromotionUsedPidList.push_back(pid);
        save->SaveGame();
    }
    std::string url = _selectedCrossPromotionGameData->RedirectURL;
    // On iPhone mt=8 is added once. An address ending in id5 becomes id5?mt=8, and
    // id5&utm_campaign=x becomes id5?mt=8&utm_campaign=x, the inserted text taking the place of
    // that one ampersand. An address with other ampersands but no &utm_campaign is opened
    // unchanged.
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
    // Set before the hide, which reads the flag to replace the tapped game at once.
    _updateCrossPromotionGame = true;
    HideCrossPromotion();
}

template <>
void engine::ComponentRegistration<UIMarketingController>::Describe(
    TypeBuilder<UIMarketingController>& b) {
    // Only the edge and the button object are registered as fields; Awake finds the rectangle,
    // icon image and pulse from that button.
    b.Field("_crossPromotionType", &UIMarketingController::_crossPromotionType)
        .Field("_crossPromotionObject", &UIMarketingController::_crossPromotionObject)
        .EntryPoint("DisplayCrossPromotion", &UIMarketingController::DisplayCrossPromotion)
        .EntryPoint("HideCrossPromotion", &UIMarketingController::HideCrossPromotion)
        .EntryPoint("CrossPromotionClicked", &UIMarketingController::CrossPromotionClicked)
        .EntryPoint("UpdateCrossPromotionGame", &UIMarketingController::UpdateCrossPromotionGame);
}
DEEPSHOT_REGISTER(UIMarketingController);
