// Cross-promotion against the local ad server on the shipped main menu: the order rules of the
// game list, the downloaded icon on its own image with the pulse and the tap, and every way the
// server can fail leaving nothing shown and one log line.
#include "game/marketing/UIMarketingController.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/LocalAdServer.h"
#include "fixtures/MenuScene.h"
#include "fixtures/SceneJson.h"
#include "game/debug/Debug.h"
#include "game/debug/DebugFile.h"
#include "game/marketing/CrossPromotion.h"
#include "game/presentation/UIRectPunchScaleAnimator.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Failure = LocalAdServer::Failure;
using namespace std::chrono_literals;

// Put into the scene as AdController's identifier, so it appears in the query of the list request.
// The number must stay different from every game a test expects to be offered, because the
// controller drops its own identifier from the list.
constexpr int OwnPid = 7;

// Every test first tells the server what to answer, then calls Build, which makes a fresh scene
// and refreshes the marketing pointer, and then runs frames until the answer has had its effect.
// The reply comes from another thread, so tests wait on a condition and not on a fixed number of
// frames.
class UIMarketingControllerTest : public EngineFixture {
protected:
    // A skip returns from SetUp at once, so neither the check below nor the test body runs, while
    // TearDown still does.
    void SetUp() override {
        EngineFixture::SetUp();
        if (!engine::Device::IsNetworkReachable()) {
            GTEST_SKIP() << "the controller asks the server only with a network interface up";
        }
        ASSERT_TRUE(server.listening());
    }
    // The settings that Build overrides and the remembered debug file are static state that
    // outlives the fixture, so both are put back here for the tests that follow.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Settings::Reset();
        Debug::ForgetDebugFileForTests();
    }
    // The shipped menu with a log file and this game's identifier; used: the save's tapped
    // games. The main menu is shown.
    void Build(const std::vector<int32_t>& used = {}) {
        // The case loops call Build several times within one test, so whatever the last round left
        // in the loop must go before a new scene is made.
        engine::Loop::Reset();
        // The timeout of 0.3 s has to stay well below the waiting time of StepUntil, or the cases
        // where the server gives no answer would run out of frames before the controller gives up.
        engine::Settings::Override(
            {{"adServer", {{"host", server.host()}, {"timeoutSeconds", 0.3}}}});
        // The old log is deleted before the scene exists, so LogLines counts only what this round
        // writes.
        Debug::ForgetDebugFileForTests();
        std::filesystem::remove(DebugFile::FilePath());
        Json scene = MenuScene::Scene();
        scene["objects"].insert(scene["objects"].begin(), SceneJson::Single("DebugFile"));
        scene["objects"].push_back(
            SceneJson::Single("AdController", {{"_androidTorvaneId", OwnPid}}));
        MenuScene::Build(_saveDir, scene);
        // The save data can be reached only once the scene is built, and the tapped games must be
        // in it before the first frame and the main menu, so the controller finds them when it
        // filters the list.
        SaveGameController::Instance()->SaveGameData().CrossPromotionUsedPidList = used;
        Step();
        UIController::Instance()->DisplayUIMainMenu();
        marketing = UIMarketingController::Instance();
        ASSERT_NE(marketing, nullptr);
    }
    // Frames, with a pause after each for the server thread, until done holds (a few seconds
    // of pauses at most).
    template <typename Done> static bool StepUntil(Done done) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated once more for the return value and must therefore be free of side effects.
        // With 3000 rounds of 1 ms the pauses add up to about 3 s.
        for (int i = 0; i < 3000 && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // The log file's lines about the cross-promotion.
    static std::vector<std::string> LogLines() {
        // Reads the whole file anew on each call. When no log file exists the stream fails to
        // open, the loop does not run and the result is empty, which is what a waiting test sees
        // at first.
        std::vector<std::string> lines;
        std::ifstream in(DebugFile::FilePath());
        for (std::string line; std::getline(in, line);) {
            if (line.find("Cross-promotion") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static engine::GameObject* Button() {
        return MenuScene::Find("UI/MainMenu/Panel/CrossPromotion");
    }
    // The icon belongs to the CrossPromotion component and is a different image from the one on
    // the button object itself, which the icon test expects to stay without a sprite.
    static engine::Image* Icon() { return Button()->GetComponent<CrossPromotion>()->IconImage(); }

    LocalAdServer server;
    // Set by Build and replaced on each call. The waiting lambdas capture the fixture, so they
    // read the current pointer.
    UIMarketingController* marketing = nullptr;
};

} // namespace

// The two lists differ only by the tapped games: with the answer 1, 2, 3 and the tapped games 3,
// 1, pidList keeps 1, 2, 3 while the available list holds 2 alone.
TEST_F(UIMarketingControllerTest, GameListIsSortedWithoutRepeatsTheGameItselfOrTappedGames) {
    struct Case {
        const char* what;
        std::vector<int32_t> answer;
        std::vector<int32_t> used;
        std::vector<int32_t> pidList;
        std::vector<int32_t> available;
    };
    const Case cases[] = {
        {"sorted ascending", {12, 3, 9}, {}, {3, 9, 12}, {3, 9, 12}},
        {"own identifier removed", {OwnPid, 4, OwnPid, 2}, {}, {2, 4}, {2, 4}},
        {"repeats kept once", {5, 5, 1}, {}, {1, 5}, {1, 5}},
        {"tapped games not offered", {1, 2, 3}, {3, 1}, {1, 2, 3}, {2}},
        {"all tapped", {1, 2}, {2, 1}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json games = Json::array();
        for (int32_t pid : c.answer) {
            games.push_back(server.Game(pid));
        }
        server.SetGames(games);
        Build(c.used);
        // Waits for the list and not for a shown icon, because in the last case every game has
        // been tapped and no icon would ever appear.
        ASSERT_TRUE(StepUntil([this] { return marketing->CrossPromotionData().has_value(); }));
        EXPECT_EQ(marketing->pidList(), c.pidList);
        EXPECT_EQ(marketing->availablePidList(), c.available);
    }
    EXPECT_EQ(server.requests().front(), "/crosspromotion?pid=7");
}

// Both entries carry identifier 5 and differ only in their icon. The second icon is one that
// cannot be shown, so a display together with the path of the last request proves that the first
// entry was kept.
TEST_F(UIMarketingControllerTest, RepeatedGameKeepsItsFirstEntry) {
    server.SetGames({server.Game(5, LocalAdServer::GoodIconPath),
                     server.Game(5, LocalAdServer::BrokenIconPath)});
    Build();
    ASSERT_TRUE(StepUntil([this] { return marketing->CrossPromotionDisplayed(); }));
    EXPECT_EQ(server.requests().back(), LocalAdServer::GoodIconPath);
}

// Two games are offered and the test accepts either one as the first shown. After the tap the
// other must be the only one left.
TEST_F(UIMarketingControllerTest, DownloadedIconShowsOnItsOwnImagePulsingAndATapOpensTheStore) {
    server.SetGames({server.Game(11), server.Game(12)});
    Build();
    engine::Image* background = Button()->GetComponent<engine::Image>();
    ASSERT_TRUE(StepUntil([this] { return marketing->CrossPromotionDisplayed(); }));
    // The extra frames let the button finish its move, as its final position is compared below.
    Step(30);

    ASSERT_NE(Icon()->sprite(), nullptr);
    EXPECT_EQ(Icon()->sprite()->width, LocalAdServer::GoodIconSide);
    EXPECT_FLOAT_EQ(Icon()->sprite()->pixelsPerUnit, UIMarketingController::IconPixelsPerUnit);
    EXPECT_EQ(background->sprite(), nullptr);
    EXPECT_TRUE(Button()->GetComponent<UIRectPunchScaleAnimator>()->Animating());
    auto* rect = dynamic_cast<engine::RectTransform*>(Button()->transform());
    EXPECT_FLOAT_EQ(
        rect->anchoredPosition().y,
        UIMarketingController::ShownPosition(UIMarketingController::CrossPromotionType::Bottom));

    // Counted before the tap, so the last check can show that loading the next game takes exactly
    // one more request, with no second fetch of the list.
    const size_t requestsBefore = server.requests().size();
    engine::Button* tap = Button()->GetComponent<engine::Button>();
    tap->onClick().Invoke(*tap);
    const std::string& opened = engine::Application::lastOpenedURL();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{opened});
    // Any address other than that of game 11 is treated as game 12, and the full comparison below
    // then fails if it is neither.
    const int32_t tapped = opened.ends_with("game11") ? 11 : 12;
    EXPECT_EQ(opened,
              "https://play.google.com/store/apps/details?id=game" + std::to_string(tapped));
    EXPECT_EQ(SaveGameController::Instance()->SaveGameData().CrossPromotionUsedPidList,
              std::vector<int32_t>{tapped});
    // The identifiers add up to 23, so subtracting the tapped one gives the other: 23 - 11 = 12.
    EXPECT_EQ(marketing->availablePidList(), std::vector<int32_t>{23 - tapped});
    EXPECT_FALSE(marketing->CrossPromotionDisplayed());
    EXPECT_FALSE(Button()->activeSelf());
    EXPECT_TRUE(StepUntil([this] { return marketing->CrossPromotionGameLoaded(); }));
    EXPECT_EQ(server.requests().size(), requestsBefore + 1);
}

// Four cases break the list, four break the icon download, and the last two have a server that
// answers normally but delivers an icon that cannot be used.
TEST_F(UIMarketingControllerTest, EveryServerFailureLeavesNothingShownAndOneLogLine) {
    struct Case {
        const char* path;
        Failure failure;
        const char* iconPath;
    };
    const Case cases[] = {
        {LocalAdServer::ListPath, Failure::Status500, LocalAdServer::GoodIconPath},
        {LocalAdServer::ListPath, Failure::NoAnswer, LocalAdServer::GoodIconPath},
        {LocalAdServer::ListPath, Failure::Garbage, LocalAdServer::GoodIconPath},
        {LocalAdServer::ListPath, Failure::DroppedConnection, LocalAdServer::GoodIconPath},
        {LocalAdServer::GoodIconPath, Failure::Status500, LocalAdServer::GoodIconPath},
        {LocalAdServer::GoodIconPath, Failure::NoAnswer, LocalAdServer::GoodIconPath},
        {LocalAdServer::GoodIconPath, Failure::Garbage, LocalAdServer::GoodIconPath},
        {LocalAdServer::GoodIconPath, Failure::DroppedConnection, LocalAdServer::GoodIconPath},
        {LocalAdServer::BrokenIconPath, Failure::None, LocalAdServer::BrokenIconPath},
        {LocalAdServer::HugeIconPath, Failure::None, LocalAdServer::HugeIconPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(static_cast<int>(c.failure)));
        // The server lives as long as the test, so both paths are set back to normal before this
        // case's failure is applied. Otherwise a broken list from an earlier case would hide the
        // icon cases.
        server.SetFailure(LocalAdServer::ListPath, Failure::None);
        server.SetFailure(LocalAdServer::GoodIconPath, Failure::None);
        server.SetFailure(c.path, c.failure);
        server.SetGames({server.Game(21, c.iconPath)});
        Build();
        // Nothing becomes visible on a failure, so the log line is the only sign that the attempt
        // has ended. The 60 frames after it give a late display or a second line the chance to
        // turn up.
        ASSERT_TRUE(StepUntil([this] { return !LogLines().empty(); }));
        Step(60);
        EXPECT_FALSE(marketing->CrossPromotionDisplayed());
        EXPECT_FALSE(marketing->CrossPromotionGameLoaded());
        auto* rect = dynamic_cast<engine::RectTransform*>(Button()->transform());
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y,
                        UIMarketingController::HiddenPosition(
                            UIMarketingController::CrossPromotionType::Bottom));
        EXPECT_EQ(LogLines().size(), 1u) << ::testing::PrintToString(LogLines());
    }
}
