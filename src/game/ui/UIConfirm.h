// The yes/no dialog that carries every question of the game: its texts, the kind of question
// being asked and what Yes does for each kind. No is bound to the UI controller's back action.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScreen.h"

#include <cstdint>
#include <string>

class UIConfirm : public UIScreen {
    DEEPSHOT_REFLECT(UIConfirm);

public:
    enum class ConfirmType : int32_t {
        QuitApplication,
        ResetGame,
        RewardBasedVideoAdCurrency,
        RewardBasedVideoAdsTemporarilyDisabled,
        MissionComplete,
    };

    // Stores the question and sets both labels; overwrites the previous question.
    void Setup(ConfirmType type, const std::string& titleText, const std::string& contentText);

    // Openers: fill in the texts, then ask the UI controller to show the dialog.
    void QuitApplication();
    void ResetGame();
    void RewardBasedVideoAdCurrency();
    void RewardBasedVideoAdsTemporarilyDisabled();
    void MissionComplete();

    // Bound to the Yes button: acts on the question being asked.
    void Yes();

    ConfirmType Confirm() const { return _confirm; }
    // May be null (no label in the scene).
    engine::Text* TitleText() const { return _titleText.get(); }
    engine::Text* ContentText() const { return _contentText.get(); }

    // Coins one rewarded video pays: the ads controller's amount (its default without one).
    static int32_t RewardAmount();

private:
    void YesResetGame();
    void YesMissionComplete();

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _contentText;
    ConfirmType _confirm = ConfirmType::QuitApplication;
};

DEEPSHOT_ENUM_NAMES(UIConfirm::ConfirmType,
                    {UIConfirm::ConfirmType::QuitApplication, "QuitApplication"},
                    {UIConfirm::ConfirmType::ResetGame, "ResetGame"},
                    {UIConfirm::ConfirmType::RewardBasedVideoAdCurrency,
                     "RewardBasedVideoAdCurrency"},
                    {UIConfirm::ConfirmType::RewardBasedVideoAdsTemporarilyDisabled,
                     "RewardBasedVideoAdsTemporarilyDisabled"},
                    {UIConfirm::ConfirmType::MissionComplete, "MissionComplete"});
