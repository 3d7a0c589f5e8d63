// The in-game HUD's mission line: the current mission's text and progress, and its flash when
// progress is made or a mission is completed.
// Only the mission line so far; Display/Hide and the reward-video offers come with the HUD.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

class UIGame : public engine::Component, public Singleton<UIGame> {
    DEEPSHOT_REFLECT(UIGame);

public:
    static constexpr const char* MissionsCompleteText = "Missions Complete!";
    static constexpr const char* FlairColorHex = "#57FF6DFF";

    // Takes Instance when it is empty; fetches the complete label's rectangle and captures the
    // colours the flashes return to.
    void Awake() override;

    // Rewrites the mission line from the mission controller's current state.
    void UpdateMissionInfo();
    // Flashes the mission line (scaled time): the count on progress; the complete label, with
    // the MissionComplete sound, on a mission completed during the run.
    void FlairMissionInfo();

private:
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
