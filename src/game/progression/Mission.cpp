// A mission board row: its four states, the claim and the coin animations. Every scheduled call
// and sequence runs in game time.
#include "game/progression/Mission.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/AssetController.h"
#include "game/core/GameController.h"
#include "game/core/MissionData.h"
#include "game/marketing/AnalyticsController.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/UIRectScaleAnimator.h"
#include "game/progression/MissionController.h"
#include "game/progression/UIMission.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>

namespace {

using MissionType = MissionController::MissionType;

// An unset reference arrives here as null and is skipped, so a row that lacks one of its optional
// parts still runs the rest of its display code.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr) {
        label->set_text(text);
    }
}

// The row index is cast straight to MissionType, so the order of the rows under their parent must
// match the order of the enum values. Null without an asset controller, and callers then leave the
// row as it is.
const MissionData* Entry(int32_t index) {
    const AssetController* assets = AssetController::Instance();
    return assets == nullptr ? nullptr
                             : assets->MissionAsset().Find(static_cast<MissionType>(index));
}

// Points into the save controller's own data, not at a copy: ClaimReward changes the record
// through this pointer and then calls Save to keep the change.
SaveGameData* Record() {
    SaveGameController* save = SaveGameController::Instance();
    return save == nullptr ? nullptr : &save->SaveGameData();
}

void Save() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGame();
    }
}

// Reads the colour back and replaces only its alpha, so the tint of the graphic survives.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color c = graphic->color();
        c.a = alpha;
        graphic->set_color(c);
    }
}

} // namespace

void Mission::Awake() {
    // The index selects both the mission data and the slot in MissionClaimedCounterArray, and it
    // is read only once. Reordering the rows afterwards does not change which mission a row stands
    // for.
    _index = transform()->GetSiblingIndex();
    _rect = gameObject()->rectTransform();
    SetShown(_lockedBackgroundObject.get(), false);
    // The hint is hidden through its alpha and its object stays active, because
    // AnimateIncompleteText fades that same alpha in and out.
    SetAlpha(_incompleteText.get(), 0.0f);
}

void Mission::Start() {
    if (engine::GameObject* label = _tapToClaimTextObject.get()) {
        // The pulse sits on the tap-to-claim label itself, so it is looked up before the label is
        // hidden. UpdateDisplay shows the label again once the mission is done.
        _uiRectScaleAnimator = label->GetComponent<UIRectScaleAnimator>();
        label->SetActive(false);
    }
    // The coin settings belong to the screen above the row. Without such a screen the defaults
    // from the header stay: the sliding animation at 0.4 seconds, with no target, so coins shrink
    // where they are.
    if (const UIMission* screen = gameObject()->GetComponentInParent<UIMission>()) {
        _coinRewardParentRect = screen->gameObject()->rectTransform();
        _targetCoinRect = screen->CoinRect();
        _coinPool = screen->CoinPool();
        _coinAnimationType = screen->CoinAnimationType();
        _animationDuration = screen->AnimationDuration();
    }
    // The scroll view is expected exactly two levels up, with one object between it and the rows.
    // At any other depth _missionScroll stays null and a claim leaves scrolling alone.
    const engine::Transform* parent = transform()->parent();
    const engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
    _missionScroll = grandparent != nullptr
                         ? grandparent->gameObject()->GetComponent<engine::ScrollRect>()
                         : nullptr;
}

void Mission::OnDestroy() {
    // Each scheduled call captures this row's pointer, so one that fired after the row is gone
    // would use freed memory.
    for (const engine::Sequence& call : _scheduled) {
        call.Kill();
    }
    _scheduled.clear();
    _incompleteTextAnimationSequence.Kill();
}

bool Mission::MissionClaimed() const {
    const SaveGameData* record = Record();
    return record != nullptr && record->MissionClaimedCounterArray.at(_index) != 0;
}

// Sets every part that differs between the states each time, so a row can go from any state to any
// other. A locked row is drawn as locked even if isClaimed is set too.
void Mission::UpdateDisplay(bool isLocked, bool isClaimed) {
    const MissionData* entry = Entry(_index);
    if (entry == nullptr) {
        return;
    }
    SetText(_contentText.get(), entry->Content);
    SetText(_counterText.get(),
            std::to_string(entry->CurrentCounter) + "/" + std::to_string(entry->MaxCounter));
    // Stopped before the state is chosen, so the pulse runs on only in the one state that starts
    // it again below: unlocked, unclaimed and with its counter full.
    if (UIRectScaleAnimator* pulse = _uiRectScaleAnimator.get()) {
        pulse->StopAnimation();
    }
    // A locked row shows its reward area too, so it shows what the mission will pay.
    if (entry->RewardType == MissionData::MissionRewardType::Coin) {
        SetText(_coinRewardText.get(), std::to_string(entry->RewardAmount));
    }
    engine::Button* button = _missionButton.get();
    if (isLocked) {
        SetShown(_lockedBackgroundObject.get(), true);
        const MissionController* missions = MissionController::Instance();
        // Only the row right after the current mission shows the info text; later ones show the
        // lock image. With current mission 2, row 3 gets the text and row 4 the image. Without a
        // mission controller every locked row gets the image.
        const bool next = missions != nullptr &&
                          _index == static_cast<int32_t>(missions->CurrentMissionType()) + 1;
        SetShown(_lockedImageObject.get(), !next);
        SetShown(_lockedInfoTextObject.get(), next);
        if (button != nullptr) {
            button->set_interactable(false);
        }
        SetShown(_rewardContainerObject.get(), true);
        SetShown(_tapToClaimTextObject.get(), false);
        SetShown(_claimedTextObject.get(), false);
    } else if (!isClaimed) {
        SetShown(_lockedBackgroundObject.get(), false);
        if (button != nullptr) {
            button->set_interactable(true);
        }
        // The button stays usable before the counter is full, because a tap on an unfinished
        // mission is what brings up the hint in ClaimReward.
        const bool done = entry->CurrentCounter >= entry->MaxCounter;
        SetShown(_tapToClaimTextObject.get(), done);
        if (UIRectScaleAnimator* pulse = _uiRectScaleAnimator.get(); pulse != nullptr && done) {
            pulse->StartAnimation();
        }
        SetShown(_rewardContainerObject.get(), true);
        SetShown(_claimedTextObject.get(), false);
    } else {
        SetShown(_lockedBackgroundObject.get(), false);
        if (button != nullptr) {
            button->set_interactable(false);
        }
        SetShown(_rewardContainerObject.get(), false);
        SetShown(_tapToClaimTextObject.get(), false);
        SetShown(_claimedTextObject.get(), true);
    }
}

// Compares world heights, with both edges included. A boundary that is not set puts no limit on
// its side, so with neither set the row always counts as inside.
bool Mission::InVisibleBand() const {
    const engine::RectTransform* top = _topBoundary.get();
    const engine::RectTransform* bottom = _bottomBoundary.get();
    const float y = transform()->position().y;
    return (top == nullptr || y <= top->position().y) &&
           (bottom == nullptr || y >= bottom->position().y);
}

// Checks first, then changes the record, starts the animation and saves. The coins are in the
// record before the first one flies, so the animation is display only and cutting it short loses
// no reward.
void Mission::ClaimReward() {
    const engine::GameObject* locked = _lockedBackgroundObject.get();
    UIController* ui = UIController::Instance();
    SaveGameData* record = Record();
    const MissionData* entry = Entry(_index);
    // UI hiding is switched off while a claim plays, so this also turns away a second claim from
    // another row until the first has ended. A missing UI controller does not block the claim.
    if ((locked != nullptr && locked->activeSelf()) || MissionClaimed() ||
        (ui != nullptr && !ui->UIHideEnabled()) || record == nullptr || entry == nullptr) {
        return;
    }
    // Rows scrolled out of the band ignore taps, as do missions beyond the current one in the
    // save: with current mission 2, rows 0 to 2 pass and row 3 does not.
    if (!InVisibleBand() || static_cast<int32_t>(record->CurrentMissionType) < _index) {
        return;
    }
    if (entry->CurrentCounter < entry->MaxCounter) {
        AnimateIncompleteText();
        return;
    }
    if (ui != nullptr) {
        // Held until UpdateMissionAsClaimed switches it back on. Each reward path below therefore
        // has to call or schedule that method, or the screen could not be closed again.
        ui->DisableUIHide();
    }
    record->MissionClaimedCounterArray.at(_index) = 1;
    // Counted after this row is marked, so the present claim is included: the first two claims
    // send UIMissionClaimed, the third and later ones UIMissionMultipleClaimed.
    const auto claimed = std::count(record->MissionClaimedCounterArray.begin(),
                                    record->MissionClaimedCounterArray.end(), 1);
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent(claimed >= 3 ? "UIMissionMultipleClaimed" : "UIMissionClaimed");
    }
    if (entry->RewardType == MissionData::MissionRewardType::Coin) {
        const int32_t v = entry->RewardAmount;
        // Read before the text-only branch overwrites _animationDuration, so the coin counters
        // still run with the screen's duration.
        const float t = _animationDuration;
        if (engine::ScrollRect* scroll = _missionScroll.get()) {
            // Halts any scrolling still under way before the view is disabled, so the row and the
            // start point of its coins hold still. UpdateMissionAsClaimed enables the view again.
            scroll->StopMovement();
            scroll->set_enabled(false);
        }
        record->Coin += v;
        AnimateCoinReward(v, t);
        if (GameController* game = GameController::Instance()) {
            // The reward is already in record->Coin, so the amount passed is 0 and only the
            // duration matters here.
            game->AddCoin(0, t);
        }
        if (UIMission* screen = gameObject()->GetComponentInParent<UIMission>()) {
            screen->UpdateCoinCounter(t);
        }
        if (_coinAnimationType == CoinAnimationType::OnlyText) {
            // Larger rewards count down for longer, with a gentler slope above 20. 10 coins take
            // 0.7 seconds, 20 take 0.8 and 100 take 80 / 400 + 0.8 = 1.0; both formulas meet at
            // 20.
            const float d = v <= 20 ? static_cast<float>(v) / 100.0f + 0.6f
                                    : static_cast<float>(v - 20) / 400.0f + 0.8f;
            _animationDuration = d;
            StopTask(_countTask);
            _countTask = StartTask(CoinCountToTarget(v, d));
            // AnimateCoinReward does nothing for OnlyText, so the end of the claim is scheduled
            // here, when the countdown runs out. The other two animations schedule their own end.
            After(d, &Mission::UpdateMissionAsClaimed);
        } else {
            // An earlier countdown is stopped first, since two running at once would write
            // different numbers to the same label.
            StopTask(_countTask);
            _countTask = StartTask(CoinCountToTarget(v, t));
        }
    } else {
        UpdateMissionAsClaimed();
    }
    // One save covers both the claimed mark and the coins, so the stored record cannot hold one
    // without the other.
    Save();
}

void Mission::AnimateCoinReward(int32_t rewardAmount, float duration) {
    switch (_coinAnimationType) {
    case CoinAnimationType::RisingCoin:
        CoinRiseAnimation(rewardAmount, duration);
        break;
    case CoinAnimationType::SlideToCoinIcon:
        CoinSlideAnimation(rewardAmount, duration);
        break;
    case CoinAnimationType::OnlyText:
        break;
    }
}

// Callers must accept null: the coin is then simply not drawn, while its sound and the end of the
// claim are still scheduled.
engine::GameObject* Mission::TakeCoin() {
    PoolController* pool = PoolController::Instance();
    engine::GameObject* coin = pool != nullptr ? pool->GetPooledObject(_coinPool) : nullptr;
    if (coin == nullptr) {
        return nullptr;
    }
    coin->SetActive(true);
    engine::Transform* t = coin->transform();
    t->SetParent(_coinRewardParentRect.get(), false);
    // Both flights end by shrinking the coin to zero, so a coin used before would be invisible
    // without this reset.
    t->set_localScale({1, 1, 1});
    if (const engine::RectTransform* from = _coinRect.get()) {
        t->set_position(from->position());
    }
    return coin;
}

void Mission::CoinSlideAnimation(int32_t rewardAmount, float duration) {
    // With no coins there is nothing to wait for and the division below would be by zero, but the
    // end is still scheduled so that the board is released.
    const int32_t n = std::min(rewardAmount, MaxFlyingCoins);
    if (n <= 0) {
        After(0.0f, &Mission::UpdateMissionAsClaimed);
        return;
    }
    // Keeps many coins from leaving as one clump. At 0.4 seconds, 5 coins leave 0.08 apart; 20
    // coins would leave 0.02 apart and are held to 0.025, so the last one lands at 0.025 * 19 +
    // 0.4 = 0.875 seconds.
    const float stagger = std::max(duration / static_cast<float>(n), MinCoinStagger);
    const engine::RectTransform* target = _targetCoinRect.get();
    for (int32_t i = 0; i < n; ++i) {
        if (engine::GameObject* coin = TakeCoin()) {
            engine::Transform* t = coin->transform();
            const engine::Vector3 end = target != nullptr ? target->position() : t->position();
            // The wait comes first in each coin's own sequence, which staggers the starts. The
            // shrink begins with the move but lasts a fifth longer, so the coin has not quite
            // vanished when it reaches the icon.
            engine::Sequence::Create()
                .AppendInterval(stagger * static_cast<float>(i))
                .Append(engine::DOMove(t, end, duration))
                .Join(engine::DOScale(t, 0.0f, duration * 1.2f));
        }
        After(duration / static_cast<float>(n) * static_cast<float>(i),
              &Mission::PlayCoinSoundEffect);
    }
    // The moment the last coin arrives: its start delay plus one flight.
    After(stagger * static_cast<float>(n - 1) + duration, &Mission::UpdateMissionAsClaimed);
}

void Mission::CoinRiseAnimation(int32_t rewardAmount, float duration) {
    if (rewardAmount <= 0) {
        After(0.0f, &Mission::UpdateMissionAsClaimed);
        return;
    }
    const int32_t n = std::min(rewardAmount, MaxFlyingCoins);
    const float step = duration / static_cast<float>(n);
    const engine::Camera* camera = engine::Camera::main();
    // A twentieth of the screen height, so the rise keeps its proportion on any display: 96 on a
    // screen 1920 pixels high. Without a main camera the coins fade in place.
    const float rise = camera != nullptr ? static_cast<float>(camera->pixelHeight() / 20) : 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (engine::GameObject* coin = TakeCoin()) {
            engine::Transform* t = coin->transform();
            engine::Sequence sequence =
                engine::Sequence::Create().AppendInterval(step * static_cast<float>(i));
            sequence.Append(
                engine::DOMove(t, t->position() + engine::Vector3{0, rise, 0}, duration / 5.0f));
            std::vector<engine::Image*> images;
            coin->GetComponentsInChildren<engine::Image>(images, true);
            for (engine::Image* image : images) {
                // An earlier rise left the pooled coin's images at alpha 0. The fades are joined
                // to the move, so all images of the coin fade together as it starts to climb.
                SetAlpha(image, 1.0f);
                sequence.Join(engine::DOFade(image, 0.0f, duration / 3.0f));
            }
            sequence.AppendInterval(duration).Append(engine::DOScale(t, 0.0f, 0.1f));
        }
        After(step * static_cast<float>(i), &Mission::PlayCoinSoundEffect);
    }
    // The claim ends when the last coin has faded. With 20 coins at 0.4 seconds that is 0.02 * 19
    // + 0.133, about 0.51 seconds.
    After(step * static_cast<float>(n - 1) + duration / 3.0f, &Mission::UpdateMissionAsClaimed);
}

void Mission::PlayCoinSoundEffect() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::MissionClaim);
    }
}

void Mission::After(float seconds, void (Mission::*fn)()) {
    // Calls that have finished are dropped first, so the list holds little more than what
    // OnDestroy still has to stop.
    std::erase_if(_scheduled, [](const engine::Sequence& call) { return !call.IsActive(); });
    _scheduled.push_back(engine::DelayedCall(seconds, [this, fn] { (this->*fn)(); }));
}

// Runs one step per frame and writes the full value before its first wait. A duration of 0 skips
// the loop and shows 0 at once.
engine::Task Mission::CoinCountToTarget(int32_t missionValue, float duration) {
    float timer = 0.0f;
    while (timer < duration) {
        // The fraction is cut off, not rounded: 50 coins after 0.1 of 0.4 seconds give 37.5 and
        // show 37.
        const float value =
            engine::Mathf::Lerp(static_cast<float>(missionValue), 0.0f, timer / duration);
        SetText(_coinRewardText.get(),
                GameController::NumberToStringCommaNumber(static_cast<int64_t>(std::trunc(value))));
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    // The last frame seldom falls exactly on duration, so without this line the label could stop
    // at a small remainder.
    SetText(_coinRewardText.get(), GameController::NumberToStringCommaNumber(0));
}

// Puts the row in the same look as the claimed branch of UpdateDisplay, then undoes the two holds
// ClaimReward placed on the board: scrolling first, UI hiding last.
void Mission::UpdateMissionAsClaimed() {
    if (engine::Button* button = _missionButton.get()) {
        button->set_interactable(false);
    }
    SetShown(_rewardContainerObject.get(), false);
    SetShown(_tapToClaimTextObject.get(), false);
    SetShown(_claimedTextObject.get(), true);
    if (engine::ScrollRect* scroll = _missionScroll.get()) {
        scroll->set_enabled(true);
    }
    if (PoolController* pool = PoolController::Instance()) {
        pool->ReturnAllPooledObjects(PoolController::PoolType::Coin);
    }
    if (UIController* ui = UIController::Instance()) {
        ui->EnableUIHide();
    }
}

void Mission::AnimateIncompleteText() {
    engine::Text* hint = _incompleteText.get();
    // A running flash is left to finish, so quick repeated taps do not restart it. The band is
    // checked here as well because the method is public and can be reached without ClaimReward.
    if (hint == nullptr || !InVisibleBand() || _incompleteTextAnimationSequence.IsActive()) {
        return;
    }
    _incompleteTextAnimationSequence.Kill();
    engine::Transform* t = hint->transform();
    // The two steps of 0.01 seconds set a known start, hidden and at normal size. The hint then
    // appears while growing to 1.05, holds for 0.4 seconds and fades while shrinking back, 0.92
    // seconds in all.
    _incompleteTextAnimationSequence = engine::Sequence::Create()
                                           .Append(engine::DOFade(hint, 0.0f, 0.01f))
                                           .Append(engine::DOScale(t, 1.0f, 0.01f))
                                           .Append(engine::DOFade(hint, 1.0f, 0.2f))
                                           .Join(engine::DOScale(t, 1.05f, 0.2f))
                                           .AppendInterval(0.4f)
                                           .Append(engine::DOFade(hint, 0.0f, 0.3f))
                                           .Join(engine::DOScale(t, 1.0f, 0.3f));
}

// Lists the references that have to be supplied from outside. Those missing here, such as the
// scroll view, the pulse and the target icon, are found by Awake and Start. ClaimReward is
// registered by name so that the row's button can call it.
template <> void engine::ComponentRegistration<Mission>::Describe(TypeBuilder<Mission>& b) {
    b.Field("_contentText", &Mission::_contentText)
        .Field("_counterText", &Mission::_counterText)
        .Field("_incompleteText", &Mission::_incompleteText)
        .Field("_coinRewardText", &Mission::_coinRewardText)
        .Field("_lockedBackgroundObject", &Mission::_lockedBackgroundObject)
        .Field("_lockedImageObject", &Mission::_lockedImageObject)
        .Field("_lockedInfoTextObject", &Mission::_lockedInfoTextObject)
        .Field("_rewardContainerObject", &Mission::_rewardContainerObject)
        .Field("_tapToClaimTextObject", &Mission::_tapToClaimTextObject)
        .Field("_claimedTextObject", &Mission::_claimedTextObject)
        .Field("_missionButton", &Mission::_missionButton)
        .Field("_coinRect", &Mission::_coinRect)
        .Field("_topBoundary", &Mission::_topBoundary)
        .Field("_bottomBoundary", &Mission::_bottomBoundary)
        .EntryPoint("ClaimReward", &Mission::ClaimReward);
}
DEEPSHOT_REGISTER(Mission);
