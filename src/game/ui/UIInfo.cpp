// The info dialog's messages, and the lock that keeps the tampered-save message up for good.
#include "game/ui/UIInfo.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/ui/UIController.h"

// Each opener below takes one path: Open stores the kind and texts through Setup, then asks the UI
// controller to show the dialog. Display later reads the stored kind and locks the dialog when it
// is Hacked, so Setup has to run before Display. The kind starts out as Hacked, which means a
// Display before the first Setup takes the locking branch too. A missing label is skipped while
// the kind is stored all the same.
void UIInfo::Setup(InfoType type, const std::string& titleText, const std::string& contentText) {
    _info = type;
    if (engine::Text* title = _titleText.get()) {
        title->set_text(titleText);
    }
    if (engine::Text* content = _contentText.get()) {
        content->set_text(contentText);
    }
}

void UIInfo::Display(bool displayUIBackground) {
    UIScreen::Display(displayUIBackground);
    if (_info != InfoType::Hacked) {
        return;
    }
    if (engine::Button* ok = _okButton.get()) {
        // Nothing in this class makes the button pressable again, so the lock outlasts a later
        // Setup with another kind.
        ok->set_interactable(false);
    }
    if (UIController* ui = UIController::Instance()) {
        ui->RemoveUIBackgroundButtonListeners();
    }
}

void UIInfo::Open(InfoType type, const std::string& titleText, const std::string& contentText) {
    Setup(type, titleText, contentText);
    // Without a UI controller the new kind and texts are kept but no dialog is requested.
    if (UIController* ui = UIController::Instance()) {
        ui->DisplayUIInfo();
    }
}

void UIInfo::Hacked() {
    Open(InfoType::Hacked, "Hacked", "Hack detected! Change save file back to original data!");
}

void UIInfo::FailedInternetConnection() {
    Open(InfoType::FailedInternetConnection, "Internet Failed", "Not connected to the internet!");
}

void UIInfo::SentFeedback() {
    Open(InfoType::SentFeedback, "Feedback", "Successfully sent. Thank you for your feedback!");
}

void UIInfo::FailedShopItemPurchase() {
    // The '#' of the colour tag is written here, so the hex text is expected without one; the
    // plural is a bare "s" added to the currency word.
    Open(InfoType::FailedShopItemPurchase, "Purchase",
         "Purchase failed, not enough <#" + GameController::CurrencyColorHex() + ">" +
             GameController::CurrencyWord() + "s</color>.");
}

void UIInfo::FailedToLoadRewardBasedVideoAd() {
    Open(InfoType::FailedToLoadRewardBasedVideoAd, "Reward Video Ad",
         "Sorry, no reward ads available. Please try again later!");
}

template <> void engine::ComponentRegistration<UIInfo>::Describe(TypeBuilder<UIInfo>& b) {
    b.Field("_titleText", &UIInfo::_titleText)
        .Field("_contentText", &UIInfo::_contentText)
        .Field("_okButton", &UIInfo::_okButton)
        .EntryPoint("Hacked", &UIInfo::Hacked)
        .EntryPoint("FailedInternetConnection", &UIInfo::FailedInternetConnection)
        .EntryPoint("SentFeedback", &UIInfo::SentFeedback)
        .EntryPoint("FailedShopItemPurchase", &UIInfo::FailedShopItemPurchase)
        .EntryPoint("FailedToLoadRewardBasedVideoAd", &UIInfo::FailedToLoadRewardBasedVideoAd);
}
DEEPSHOT_REGISTER(UIInfo);
