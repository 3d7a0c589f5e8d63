// The game-over screen's steps, in the order the run's end needs them: texts first, then the
// stored score, the difficulty, and either the questions over this screen or the ads.
#include "game/ui/UIGameOver.h"

#include "engine/platform/Application.h"
#include "engine/platform/RunReport.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/FairnessController.h"
#include "game/core/GameController.h"
#include "game/core/WorldController.h"
#include "game/level/LevelController.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioController.h"
#include "game/progression/MissionController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIController.h"
#include "game/ui/UIRateGame.h"

#include <cmath>

namespace {

// Closes a run in two passes over the shared save record. ShowRunTexts first raises the stored
// best score if this run beat it, then builds the texts from the updated record and puts them on
// the labels and in the run report. Judge then adds the score to the recent list, lets the
// difficulty adapt, counts down the ads delay and picks the prompts or ads, ending with the game
// paused. Hide undoes the pause and removes the banner. Missing controllers and labels skip their
// own step, not the whole screen.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) {
        t->set_text(text);
    }
}

std::string Grouped(int64_t number) {
    return GameController::NumberToStringCommaNumber(number);
}

void Save() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGame();
    }
}

} // namespace

std::string UIGameOver::TitleText(const std::string& levelName, bool gameWon) {
    if (gameWon) {
        return levelName + "\n<size=70%>Cleared!</size>";
    }
    return "<size=70%>You died in the</size>\n" + levelName;
}

// Expects highScore to include this run already, so equality marks a top score. With a stored best
// of 1000, a run of 1200 arrives as 1200 and 1200; a run of 800 arrives as 800 and 1000 and shows
// both numbers. Equalling the old best gives the top score text as well.
std::string UIGameOver::HighScoreText(int32_t score, int32_t highScore) {
    if (score == highScore) {
        return "NEW TOP SCORE!\nScore: " + Grouped(score);
    }
    return "Best score: " + Grouped(highScore) + "\nThis run: " + Grouped(score);
}

// The sign is flipped because depth lies at negative y: -12.6 gives "13m", -12.5 gives "12m" and
// -13.5 gives "14m".
std::string UIGameOver::DepthText(float deepestYPosition) {
    // Nearest whole metre, halves to the even one (the default rounding mode).
    const auto metres =
        static_cast<int64_t>(std::nearbyint(-static_cast<double>(deepestYPosition)));
    return "<size=70%>Depth Reached:</size>\n" + std::to_string(metres) + "m";
}

// The list briefly holds one entry too many: with ten scores stored, the insert makes eleven and
// the resize cuts the last, which is the oldest. A longer list is cut to ten as well.
void UIGameOver::AddGameOverScore(std::vector<int32_t>& scores, int32_t score) {
    scores.insert(scores.begin(), score);
    if (scores.size() > MaxGameOverScores) {
        scores.resize(MaxGameOverScores);
    }
}

// Writes to the same label that ShowRunTexts fills with the depth, so a call while the screen is
// up replaces the depth.
void UIGameOver::SetScoreText() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        SetText(_scoreText, "Score: " + Grouped(save->SaveGameData().Score));
    }
}

void UIGameOver::SetHighScoreText() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        SetText(_highScoreText, "High Score: " + Grouped(save->SaveGameData().HighScore));
    }
}

void UIGameOver::Display(bool displayUIBackground) {
    UIScreen::Display(displayUIBackground);
    ShowRunTexts();
    Judge();
}

// Without a save controller the labels and the run report keep their previous content.
void UIGameOver::ShowRunTexts() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        return;
    }
    // A reference into the record, so the new best score below is part of what SaveGame stores.
    SaveGameData& data = save->SaveGameData();
    if (GameController* game = GameController::Instance()) {
        game->SetScore(data.Score, 0.0f);
    }
    // Must run before HighScoreText, which recognises a top score by the two numbers being equal.
    if (data.Score > data.HighScore) {
        data.HighScore = data.Score;
        save->SaveGame();
    }
    const LevelController* levels = LevelController::Instance();
    const WorldController* world = WorldController::Instance();
    const PlayerController* player = PlayerController::Instance();
    // With no level controller the name is empty, and with no world controller the run reads as
    // lost.
    const std::string title =
        TitleText(levels != nullptr ? levels->TheCurrentLevel().Name : std::string(),
                  world != nullptr && world->GameWon());
    const std::string highScore = HighScoreText(data.Score, data.HighScore);
    const std::string depth = DepthText(player != nullptr ? player->DeepestYPosition() : 0.0f);
    SetText(_titleText, title);
    SetText(_highScoreText, highScore);
    SetText(_scoreText, depth);
    // Reports the strings themselves rather than the labels' content, so the report is complete
    // even when a label is not in the scene.
    engine::RunReport::Set(ReportKey,
                           {{"title", title}, {"highScore", highScore}, {"score", depth}});
}

void UIGameOver::Judge() {
    GameController* game = GameController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetAudioToNormalValue();
    }
    if (game != nullptr) {
        game->IncrementGameOverCounter();
    }
    if (save != nullptr) {
        SaveGameData& data = save->SaveGameData();
        // Stored before AdjustFairness, so the record already includes this run when the
        // difficulty adapts.
        AddGameOverScore(data.GameOverScoreList, data.Score);
        save->SaveGame();
    }
    if (FairnessController* fairness = FairnessController::Instance()) {
        fairness->AdjustFairness();
    }
    // Lowered once per showing and stopped at zero: 2 becomes 1, then 0, and after that nothing is
    // written. This happens before the interstitial is requested below.
    if (save != nullptr && save->SaveGameData().AdsDelayCounter > 0) {
        --save->SaveGameData().AdsDelayCounter;
        Save();
    }
    AdController* ads = AdController::Instance();
    if (ads != nullptr) {
        ads->CheckInternetConnectionAndRequest();
    }
    UIController* ui = UIController::Instance();
    if (MissionController* missions = MissionController::Instance();
        missions != nullptr && missions->MissionCompleteDuringGameplay()) {
        // With no UI controller the cast receives null and yields null, so the question is
        // skipped.
        if (auto* confirm = dynamic_cast<UIConfirm*>(ui != nullptr ? ui->UIConfirm() : nullptr)) {
            confirm->MissionComplete();
        }
        // Reset even when no question could be shown, so the completed mission is not announced
        // again after the next run.
        missions->ResetMissionCompleteDuringGameplay();
    }
    // The rate prompt takes the place of the ads: when it is due, no interstitial or banner is
    // requested, even if the prompt itself does not open.
    if (UIRateGame::CanDisplay()) {
        if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) {
            UIRateGame::UIRateGameDisplayIOS();
        } else if (ui != nullptr) {
            // Opens only while this screen is the active one, not over the mission question.
            ui->DisplayUIRateGame();
        }
    } else if (ads != nullptr) {
        // The banner is taken down before the interstitial is requested and asked for again
        // afterwards.
        ads->HideBanner();
        ads->DisplayInterstitial();
        ads->DisplayBanner();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent("UIGameOver");
    }
    // Paused last, so the game stands still whatever the steps above did; Hide resumes it.
    if (game != nullptr) {
        game->PauseGame();
    }
}

void UIGameOver::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->ResumeGame();
    }
    // Called whichever branch Judge took, so also after a showing that asked for no banner.
    if (AdController* ads = AdController::Instance()) {
        ads->HideBanner();
    }
}

// Only the labels are registered as fields, as the screen keeps no run state of its own: scores
// and counters live in the save record.
template <> void engine::ComponentRegistration<UIGameOver>::Describe(TypeBuilder<UIGameOver>& b) {
    b.Field("_titleText", &UIGameOver::_titleText)
        .Field("_scoreText", &UIGameOver::_scoreText)
        .Field("_highScoreText", &UIGameOver::_highScoreText)
        .EntryPoint("SetScoreText", &UIGameOver::SetScoreText)
        .EntryPoint("SetHighScoreText", &UIGameOver::SetHighScoreText);
}
DEEPSHOT_REGISTER(UIGameOver);
