// The HUD's mission line: which text the three labels show in each state of the chain, and the
// tweens that flash them.
#include "game/ui/UIGame.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/AssetController.h"
#include "game/presentation/AudioController.h"
#include "game/progression/MissionController.h"
#include "game/util/ColorExtension.h"

#include <string>

namespace {

using MissionType = MissionController::MissionType;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) {
        t->set_text(text);
    }
}

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (engine::Text* t = label.get()) {
        t->gameObject()->SetActive(shown);
    }
}

bool Reached(const MissionData* data) {
    return data != nullptr && data->CurrentCounter >= data->MaxCounter;
}

// The mission finished during the run: the chain has moved on past it, except at its end,
// where the finished last mission stays current.
const MissionData* FinishedMission(const MissionController& missions) {
    const AssetController* assets = AssetController::Instance();
    if (assets == nullptr) {
        return nullptr;
    }
    MissionType finished = missions.CurrentMissionType();
    if (!Reached(missions.CurrentMissionData()) && finished != MissionType::Mission1) {
        finished = static_cast<MissionType>(static_cast<int32_t>(finished) - 1);
    }
    return assets->MissionAsset().Find(finished);
}

} // namespace

void UIGame::Awake() {
    TakeInstanceIfEmpty(this);
    if (const engine::Text* counter = _missionCurrentCounterText.get()) {
        _missionCurrentCounterTextSourceColor = counter->color();
    }
    if (const engine::Text* complete = _missionCompleteText.get()) {
        _missionCompleteTextRect = engine::Ref<engine::RectTransform>(complete->rectTransform());
        _missionCompleteTextSourceColor = complete->color();
    }
}

void UIGame::UpdateMissionInfo() {
    const MissionController* missions = MissionController::Instance();
    if (missions == nullptr) {
        return;
    }
    if (missions->MissionCompleteDuringGameplay()) {
        const MissionData* finished = FinishedMission(*missions);
        SetText(_missionContentText, finished != nullptr ? finished->Content : std::string());
        SetText(_missionCurrentCounterText, "");
        SetText(_missionMaxCounterText, "");
        SetShown(_missionCompleteText, true);
        return;
    }
    const MissionData* current = missions->CurrentMissionData();
    if (missions->CurrentMissionType() > missions->LastMissionType() || Reached(current)) {
        SetText(_missionContentText, MissionsCompleteText);
        SetText(_missionCurrentCounterText, "");
        SetText(_missionMaxCounterText, "");
    } else if (current != nullptr) {
        SetText(_missionContentText, current->Content);
        SetText(_missionCurrentCounterText, std::to_string(current->CurrentCounter));
        SetText(_missionMaxCounterText, "/" + std::to_string(current->MaxCounter));
    }
    SetShown(_missionCompleteText, false);
}

void UIGame::FlairMissionInfo() {
    const MissionController* missions = MissionController::Instance();
    if (missions == nullptr) {
        return;
    }
    const engine::Color flair = ColorExtension::HexToColor(FlairColorHex);
    if (missions->MissionCompleteDuringGameplay()) {
        _completePunch.Kill(true);
        _completeFlair.Kill(true);
        _completePunch = engine::DOPunchScale(_missionCompleteTextRect.get(),
                                              engine::Vector3(0.1f, 0.1f, 0.1f), 2.5f, 10, 0.0f);
        engine::Text* complete = _missionCompleteText.get();
        _completeFlair =
            engine::Sequence::Create()
                .Append(engine::DOColor(complete, flair, 0.01f))
                .AppendInterval(1.0f)
                .Append(engine::DOColor(complete, _missionCompleteTextSourceColor, 1.5f));
        if (AudioController* audio = AudioController::Instance()) {
            audio->PlaySoundEffect(AudioController::SoundEffectType::MissionComplete);
        }
        return;
    }
    engine::Text* counter = _missionCurrentCounterText.get();
    _counterFlair.Kill(true);
    _counterFlair =
        engine::Sequence::Create()
            .Append(engine::DOColor(counter, flair, 0.01f))
            .AppendInterval(0.1f)
            .Append(engine::DOColor(counter, _missionCurrentCounterTextSourceColor, 0.4f));
}

template <> void engine::ComponentRegistration<UIGame>::Describe(TypeBuilder<UIGame>& b) {
    b.Field("_missionContentText", &UIGame::_missionContentText)
        .Field("_missionCurrentCounterText", &UIGame::_missionCurrentCounterText)
        .Field("_missionMaxCounterText", &UIGame::_missionMaxCounterText)
        .Field("_missionCompleteText", &UIGame::_missionCompleteText);
}
DEEPSHOT_REGISTER(UIGame);
