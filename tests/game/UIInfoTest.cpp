// Info dialog: the texts of each message, OK and back closing it to the screen below, no message
// over a question, and the tampered-save message that nothing can dismiss.
#include "game/ui/UIInfo.h"

#include "engine/core/ObjectStore.h"
#include "engine/input/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "fixtures/DialogScene.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Type = UIInfo::InfoType;

class UIInfoTest : public DialogFixture {
protected:
    // tamperedSave: a save file whose digest does not match is waiting on disk.
    void Build(bool tamperedSave = false) {
        if (tamperedSave) {
            // The file has to be written before the scene is built, as the save controller of the
            // new scene reads it at launch.
            engine::Loop::Reset();
            std::ofstream(SaveGameController::FilePath())
                << R"({"Coin": 999999, "HashOfContents": "0000"})";
        }
        // The dialog's fields are paths that must match the label and button names passed in the
        // last two lists: "UI/Info/Ok" needs "Ok" among the buttons.
        BuildScene("UIInfoTest",
                   {{"_uiMainMenu", "MainMenu"},
                    {"_uiShop", "Shop"},
                    {"_uiGame", "Game"},
                    {"_uiGameOver", "GameOver"},
                    {"_uiConfirm", "Confirm"},
                    {"_uiInfo", "Info"}},
                   "Info",
                   {{"type", "UIInfo"},
                    {"_titleText", "UI/Info/Title"},
                    {"_contentText", "UI/Info/Content"},
                    {"_okButton", "UI/Info/Ok"}},
                   {"Title", "Content"}, {"Ok"});
        info = engine::ObjectStore::Find("Info")->GetComponent<UIInfo>();
    }

    UIInfo* info = nullptr;
};

TEST_F(UIInfoTest, EachMessageSetsItsKindAndTextsAndOpensTheDialog) {
    struct Case {
        const char* opener;
        Type type;
        const char* title;
        const char* content;
    };
    // The last row is the message that cannot be dismissed. Keep it last, so that no later row
    // depends on the dialog closing after it.
    const Case cases[] = {
        {"FailedInternetConnection", Type::FailedInternetConnection, "Internet Failed",
         "Not connected to the internet!"},
        {"SentFeedback", Type::SentFeedback, "Feedback",
         "Successfully sent. Thank you for your feedback!"},
        {"FailedShopItemPurchase", Type::FailedShopItemPurchase, "Purchase",
         "Purchase failed, not enough <#FFD700FF>coins</color>."},
        {"FailedToLoadRewardBasedVideoAd", Type::FailedToLoadRewardBasedVideoAd, "Reward Video Ad",
         "Sorry, no reward ads available. Please try again later!"},
        {"Hacked", Type::Hacked, "Hacked",
         "Hack detected! Change save file back to original data!"},
    };
    Build();
    Push({UIType::MainMenu});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Opened by name, the way a scene refers to it, so this also checks that each opener is
        // registered under "UIInfo." and its method name.
        ASSERT_TRUE(engine::ComponentRegistry::InvokeEntryPoint(std::string("UIInfo.") + c.opener));
        EXPECT_EQ(info->Info(), c.type);
        EXPECT_EQ(info->TitleText()->text(), c.title);
        EXPECT_EQ(info->ContentText()->text(), c.content);
        EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu, UIType::Info}));
        // The same button serves each message: it takes taps for the first four and is switched
        // off for the tampered save.
        EXPECT_EQ(info->OkButton()->interactable(), c.type != Type::Hacked);
        // Takes the dialog off again so that the next row starts from the main menu alone;
        // otherwise its stack check would not hold.
        ui->UIHide();
    }
}

// The dialog borrows the shared background. When it closes, the game-over screen gets the
// background back as a child at its centre, while over the shop or the main menu it moves away
// from the visible position.
TEST_F(UIInfoTest, ClosingHandsTheBackgroundToAnOverlayBelowOrTakesItAway) {
    struct Case {
        const char* what;
        Stack below;
        bool handedBack;
    };
    const Case cases[] = {
        {"over the game-over screen", {UIType::Game, UIType::GameOver}, true},
        {"over the shop", {UIType::Shop}, false},
        {"over the main menu", {UIType::MainMenu}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Push(c.below);
        if (c.handedBack) {
            // The background has to belong to the game-over screen before the message opens, or
            // there would be nothing to hand back.
            ui->ScreenOf(UIType::GameOver)->Animator()->DisplayBackgroundAnimation();
            StepSeconds(1);
        }
        info->FailedShopItemPurchase();
        StepSeconds(1);
        ui->UIHide(); // OK
        // Gives the closing animation time to finish, since the background's position is only
        // meaningful once it has come to rest.
        StepSeconds(1);
        EXPECT_EQ(ui->UIStack(), With(c.below));
        if (c.handedBack) {
            EXPECT_EQ(background->parent(), ui->UIGameOver()->transform());
            EXPECT_EQ(background->anchoredPosition(), engine::Vector2(0, 0));
        } else {
            EXPECT_NE(background->anchoredPosition(), engine::Vector2(0, 0));
        }
    }
}

TEST_F(UIInfoTest, NoMessageOpensOverAQuestion) {
    Build();
    // With the question on top the message is dropped: the stack stays exactly as pushed.
    Push({UIType::MainMenu, UIType::Confirm});
    info->FailedToLoadRewardBasedVideoAd();
    EXPECT_EQ(ui->UIStack(), With({UIType::MainMenu, UIType::Confirm}));
}

TEST_F(UIInfoTest, TamperedSaveMessageOpensAtLaunchAndNothingDismissesIt) {
    Build(true);
    // Confirms that the digest mismatch was noticed; without it the checks below would fail for an
    // unrelated reason.
    ASSERT_TRUE(SaveGameController::Instance()->Hacked());
    // The dialog is the only entry, so it opened by itself at launch and no menu lies beneath it.
    EXPECT_EQ(ui->UIStack(), With({UIType::Info}));
    EXPECT_EQ(info->TitleText()->text(), "Hacked");
    EXPECT_FALSE(info->OkButton()->interactable());
    EXPECT_FALSE(background->gameObject()->GetComponent<engine::Button>()->enabled())
        << "taps on the background do nothing";

    // Two ways out are tried before the one stack check below: the back key, and a direct request
    // for the main menu. Neither may add to the stack or close the dialog.
    engine::InputScript::TapKey(engine::KeyCode::Escape);
    Step();
    ui->DisplayUIMainMenu();
    EXPECT_EQ(ui->UIStack(), With({UIType::Info}));
}

} // namespace
