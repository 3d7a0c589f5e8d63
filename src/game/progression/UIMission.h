// The mission board: a scrolling column of one row per mission of the chain, where the reward
// of each finished mission is claimed. Full screen; the rows are Mission components under
// _missionContainerRect in mission order.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/PoolController.h"
#include "game/progression/Mission.h"
#include "game/ui/UIScreen.h"

#include <vector>

class UIViewCoin;

class UIMission : public UIScreen {
    DEEPSHOT_REFLECT(UIMission);

public:
    // Collects the rows, hides those past the chain's last mission, scrolls to the top.
    void Awake() override;

    // Screen contract, then every row brought up to date, the coin layer raised, "UIMission".
    void Display(bool displayUIBackground) override;
    // Screen contract, then the coin layer lowered, the list at the top, every coin returned.
    void Hide(bool hideUIBackground) override;
    void UpdateDisplay();

    // May be null.
    engine::RectTransform* CoinRect() const { return _coinRect.get(); }
    PoolController::PoolType CoinPool() const { return _coinPool; }
    Mission::CoinAnimationType CoinAnimationType() const { return _coinAnimationType; }
    float AnimationDuration() const { return _animationDuration; }
    // Counts the board's coin label up to the save record's coins over duration seconds.
    void UpdateCoinCounter(float duration);
    const std::vector<engine::Ref<Mission>>& Missions() const { return _missionArray; }

private:
    void ScrollToTop();

    engine::Ref<engine::RectTransform> _coinCointainerRect;
    engine::Ref<engine::RectTransform> _coinRect;
    engine::Ref<engine::RectTransform> _missionContainerRect;
    PoolController::PoolType _coinPool = PoolController::PoolType::Coin;
    Mission::CoinAnimationType _coinAnimationType = Mission::CoinAnimationType::SlideToCoinIcon;
    float _animationDuration = 0.4f;
    std::vector<engine::Ref<Mission>> _missionArray;
    engine::Ref<engine::ScrollRect> _missionScroll;
    // The board's own coin counter (the HUD's is off screen while the board shows).
    engine::Ref<UIViewCoin> _uiViewCoin;
};
