// One row of the mission board: shows its mission as locked, in progress, claimable or claimed,
// and claims the reward: coins into the save at once, then coins flying to the board's coin icon
// while the reward number counts down, during which the board can be neither scrolled nor closed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/presentation/PoolController.h"

#include <cstdint>

class UIRectScaleAnimator;

class Mission : public engine::Component {
    DEEPSHOT_REFLECT(Mission);

public:
    enum class CoinAnimationType : int32_t { SlideToCoinIcon, RisingCoin, OnlyText };

    // Most coins one claim shows flying; the save gains the whole reward.
    static constexpr int32_t MaxFlyingCoins = 20;
    static constexpr float MinCoinStagger = 0.025f;

    // The sibling index names the mission; the locked overlay and the hint start hidden.
    void Awake() override;
    // Takes the pulse, the coin parent, the scroll view and the screen's coin settings.
    void Start() override;
    // Stops what a claim left running, so that its callbacks never outlive the row.
    void OnDestroy() override;

    void UpdateDisplay(bool isLocked, bool isClaimed);
    // Bound to the row's button.
    void ClaimReward();
    // Flashes the hint of an unfinished mission once, unless it is flashing.
    void AnimateIncompleteText();
    // The end of a claim: claimed label shown, the board scrolls and closes again.
    void UpdateMissionAsClaimed();
    void CoinSlideAnimation(int32_t rewardAmount, float duration);
    void CoinRiseAnimation(int32_t rewardAmount, float duration);
    void AnimateCoinReward(int32_t rewardAmount, float duration);
    void PlayCoinSoundEffect();

    int32_t Index() const { return _index; }
    float AnimationDuration() const { return _animationDuration; }

private:
    // Counts the reward label down from missionValue to 0 over duration seconds of game time.
    engine::Task CoinCountToTarget(int32_t missionValue, float duration);
    // A coin from the pool at the row's coin icon under the coin parent; null when the pool
    // has none to give.
    engine::GameObject* TakeCoin();
    // Inside the band the two boundaries mark.
    bool InVisibleBand() const;
    // Calls fn after seconds of game time; kept so that the row can stop it.
    void After(float seconds, void (Mission::*fn)());
    bool MissionClaimed() const;

    int32_t _index = 0;
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Text> _incompleteText;
    engine::Ref<engine::Text> _coinRewardText;
    engine::Ref<engine::GameObject> _lockedBackgroundObject;
    engine::Ref<engine::GameObject> _lockedImageObject;
    engine::Ref<engine::GameObject> _lockedInfoTextObject;
    engine::Ref<engine::GameObject> _rewardContainerObject;
    engine::Ref<engine::GameObject> _tapToClaimTextObject;
    engine::Ref<engine::GameObject> _claimedTextObject;
    engine::Ref<engine::Button> _missionButton;
    engine::Ref<engine::RectTransform> _coinRect;
    PoolController::PoolType _coinPool = PoolController::PoolType::Coin;
    CoinAnimationType _coinAnimationType = CoinAnimationType::SlideToCoinIcon;
    float _animationDuration = 0.4f;
    engine::Ref<engine::RectTransform> _coinRewardParentRect;
    engine::Ref<engine::ScrollRect> _missionScroll;
    engine::Ref<UIRectScaleAnimator> _uiRectScaleAnimator;
    engine::Sequence _incompleteTextAnimationSequence;
    engine::Ref<engine::RectTransform> _topBoundary;
    engine::Ref<engine::RectTransform> _bottomBoundary;
    engine::Ref<engine::RectTransform> _rect;
    // The board's coin icon, where the coins fly; taken from the screen.
    engine::Ref<engine::RectTransform> _targetCoinRect;
    engine::TaskHandle _countTask;
    // The claim's scheduled calls: one claim at a time, at most MaxFlyingCoins sounds and the end.
    std::vector<engine::Sequence> _scheduled;
};

DEEPSHOT_ENUM_NAMES(Mission::CoinAnimationType,
                    {Mission::CoinAnimationType::SlideToCoinIcon, "SlideToCoinIcon"},
                    {Mission::CoinAnimationType::RisingCoin, "RisingCoin"},
                    {Mission::CoinAnimationType::OnlyText, "OnlyText"});
