// The shipped shop in the shipped game: reached from the main menu and from the HUD's shop
// button and left by its own back button to where it came from; too few coins open the
// failed-purchase message; a purchase spends the price once and is saved; a second tap equips
// the gun on the character; the reset brings back the first gun.
#include "engine/input/InputScript.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/AgeGate.h"
#include "fixtures/DisplayFixture.h"
#include "fixtures/MenuScene.h"
#include "fixtures/ShippedGameStart.h"
#include "game/bot/TapTarget.h"
#include "game/core/WorldController.h"
#include "game/debug/Debug.h"
#include "game/player/PlayerController.h"
#include "game/progression/UIShop.h"
#include "game/progression/UISnapScroll.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIInfo.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using UIType = UIController::UIType;
using GameStateType = WorldController::GameStateType;
constexpr const char* Card = "UI/Shop/Panel/Card";

class ShopFlowTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        Open(540, 960);
        ASSERT_TRUE(StartShippedGame());
        ui = UIController::Instance();
        shop = UIShop::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(shop, nullptr);
        Record().TutorialEnabled = false;
    }
    void TearDown() override {
        DisplayFixture::TearDown();
        Debug::ForgetDebugFileForTests();
    }
    static SaveGameData& Record() { return SaveGameController::Instance()->SaveGameData(); }
    // A finger down and up on the centre of the object at path, then the screens settle.
    static void Tap(const std::string& path) {
        engine::GameObject* object = MenuScene::Find(path);
        ASSERT_NE(object, nullptr) << path;
        auto point = TapTarget::ScreenCentre(*object);
        ASSERT_TRUE(point.has_value()) << path;
        engine::InputScript::Tap(0, *point);
        StepSeconds(0.5);
    }
    static std::string Page(int gun) {
        return std::string(Card) + "/Pager/Content/Page" + std::to_string(gun) + "/Action";
    }
    static engine::Sprite GunSprite() {
        return MenuScene::Find("Player/Sprite/Gun")
            ->GetComponent<engine::SpriteRenderer>()
            ->sprite();
    }
    static nlohmann::json SavedFile() {
        SaveGameController::Instance()->Flush();
        return nlohmann::json::parse(std::ifstream(SaveGameController::FilePath()));
    }

    UIController* ui = nullptr;
    UIShop* shop = nullptr;
};

TEST_F(ShopFlowTest, TheShopIsLeftByItsBackButtonToTheMainMenuOrToTheHud) {
    Tap("UI/MainMenu/Panel/Buttons/Shop");
    EXPECT_EQ(ui->ActiveUI(), UIType::Shop);
    Tap(std::string(Card) + "/Header/Back");
    EXPECT_EQ(ui->ActiveUI(), UIType::MainMenu);

    // The first run of a program, or of level 1, shows no shop button: this is a later one.
    Record().CurrentLevel = 2;
    Tap("UI/MainMenu/Panel/Play");
    StepSeconds(0.5);
    engine::InputScript::Tap(0, {270.0f, 300.0f}); // the first run starts
    StepSeconds(0.5);
    ui->DisplayUIPause();
    StepSeconds(0.5);
    ui->DisplayUIMainMenu();
    StepSeconds(0.5);
    Tap("UI/MainMenu/Panel/Play");
    StepSeconds(0.5); // the start animation
    const WorldController* world = WorldController::Instance();
    ASSERT_EQ(ui->ActiveUI(), UIType::Game);
    ASSERT_EQ(world->GameState(), GameStateType::GameStart);
    Tap("HUD/ShopButton");
    EXPECT_EQ(ui->ActiveUI(), UIType::Shop);
    EXPECT_TRUE(PlayerController::Instance()->WaitingForFirstInput()) << "the tap started no run";
    // A message over the shop does not change where its back button leads.
    Tap(std::string(Card) + "/Jumps/Jump50");
    Tap(Page(50));
    ASSERT_EQ(ui->ActiveUI(), UIType::Info);
    Tap("UI/Info/Panel/Card/Ok");
    ASSERT_EQ(ui->ActiveUI(), UIType::Shop);
    Tap(std::string(Card) + "/Header/Back");
    StepSeconds(0.5); // a new run preparation and its start animation
    EXPECT_EQ(ui->ActiveUI(), UIType::Game);
    EXPECT_EQ(world->GameState(), GameStateType::GameStart);
    EXPECT_TRUE(PlayerController::Instance()->WaitingForFirstInput());
}

TEST_F(ShopFlowTest, TooFewCoinsOpenTheMessageAndAPurchaseSpendsOnceThenATapEquips) {
    Tap("UI/MainMenu/Panel/Buttons/Shop");
    Tap(std::string(Card) + "/Jumps/Jump2");
    ASSERT_EQ(shop->SnapScroll()->CurrentPage(), 1);
    const int32_t price = 40;
    Record().Coin = price - 1;
    Tap(Page(2));
    EXPECT_EQ(ui->ActiveUI(), UIType::Info);
    EXPECT_EQ(ui->UIInfo()->GetComponent<UIInfo>()->Info(),
              UIInfo::InfoType::FailedShopItemPurchase);
    EXPECT_EQ(Record().Coin, price - 1);
    EXPECT_FALSE(Record().OwnShopItemArray[1]);
    ui->UIHide();
    StepSeconds(0.5);
    ASSERT_EQ(ui->ActiveUI(), UIType::Shop);

    Record().Coin = price + 10;
    Tap(Page(2));
    EXPECT_EQ(ui->ActiveUI(), UIType::Shop);
    EXPECT_EQ(Record().Coin, 10);
    EXPECT_EQ(shop->CoinsSpent(), price);
    EXPECT_TRUE(Record().OwnShopItemArray[1]);
    EXPECT_EQ(Record().CurrentEquippedShopItem, UIShop::ShopItemType::ShopItem1) << "bought only";
    nlohmann::json saved = SavedFile();
    EXPECT_EQ(saved["Coin"], 10);
    EXPECT_EQ(saved["OwnShopItemArray"][1], true);

    Tap(Page(2));
    EXPECT_EQ(Record().Coin, 10) << "an owned gun costs nothing more";
    EXPECT_EQ(Record().CurrentEquippedShopItem, UIShop::ShopItemType::ShopItem2);
    EXPECT_EQ(SavedFile()["CurrentEquippedShopItem"], 1);
    EXPECT_EQ(GunSprite(), engine::SpriteLibrary::Get("Gun2"));
    EXPECT_FALSE(MenuScene::Find(Page(2))->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(MenuScene::Find(Page(1))->GetComponent<engine::Button>()->interactable());

    Record().ResetGame();
    EXPECT_EQ(Record().CurrentEquippedShopItem, UIShop::ShopItemType::ShopItem1);
    EXPECT_FALSE(Record().OwnShopItemArray[1]);
    EXPECT_EQ(GunSprite(), engine::SpriteLibrary::Get("Gun1"));
}

} // namespace
