// The message dialog with an OK button that carries every message of the game: its texts, the
// kind of message shown, and the tampered-save message that can never be dismissed.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScreen.h"

#include <cstdint>
#include <string>

class UIInfo : public UIScreen {
    DEEPSHOT_REFLECT(UIInfo);

public:
    enum class InfoType : int32_t {
        Hacked,
        FailedInternetConnection,
        SentFeedback,
        FailedShopItemPurchase,
        FailedToLoadRewardBasedVideoAd,
    };

    // Stores the message kind and sets both labels; overwrites the previous message.
    void Setup(InfoType type, const std::string& titleText, const std::string& contentText);

    // Screen contract; the tampered-save message then locks its OK button and the background.
    void Display(bool displayUIBackground) override;

    // Openers: fill in the texts, then ask the UI controller to show the dialog.
    void Hacked();
    void FailedInternetConnection();
    void SentFeedback();
    void FailedShopItemPurchase();
    void FailedToLoadRewardBasedVideoAd();

    InfoType Info() const { return _info; }
    // May be null (not in the scene).
    engine::Text* TitleText() const { return _titleText.get(); }
    engine::Text* ContentText() const { return _contentText.get(); }
    engine::Button* OkButton() const { return _okButton.get(); }

private:
    void Open(InfoType type, const std::string& titleText, const std::string& contentText);

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::Button> _okButton;
    InfoType _info = InfoType::Hacked;
};

DEEPSHOT_ENUM_NAMES(UIInfo::InfoType, {UIInfo::InfoType::Hacked, "Hacked"},
                    {UIInfo::InfoType::FailedInternetConnection, "FailedInternetConnection"},
                    {UIInfo::InfoType::SentFeedback, "SentFeedback"},
                    {UIInfo::InfoType::FailedShopItemPurchase, "FailedShopItemPurchase"},
                    {UIInfo::InfoType::FailedToLoadRewardBasedVideoAd,
                     "FailedToLoadRewardBasedVideoAd"});
