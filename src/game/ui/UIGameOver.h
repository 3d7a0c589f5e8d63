// The screen that closes a run: stores the score, the best score and the recent scores, shows the
// level's name with how the run ended, the depth and the score, lets the difficulty adapt, and
// chooses between the mission question, the rate prompt and the interstitial with the banner.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScreen.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UIGameOver : public UIScreen {
    DEEPSHOT_REFLECT(UIGameOver);

public:
    // The recent scores the save record keeps, newest first.
    static constexpr size_t MaxGameOverScores = 10;
    // Run report key holding the texts of the last showing: "title", "highScore", "score".
    static constexpr const char* ReportKey = "gameOver";

    // Contract, then the run is stored and judged; ends with the game paused (time scale 0).
    void Display(bool displayUIBackground) override;
    // Contract, then the game runs again and the banner goes.
    void Hide(bool hideUIBackground) override;

    // "Score: " and "High Score: " with the stored numbers; nothing in the game calls them.
    void SetScoreText();
    void SetHighScoreText();

    // The screen's texts. levelName as the level controller holds it; deepestYPosition in world
    // units (0 or less: the shaft goes down to negative y).
    static std::string TitleText(const std::string& levelName, bool gameWon);
    static std::string HighScoreText(int32_t score, int32_t highScore);
    static std::string DepthText(float deepestYPosition);
    // Puts score at the front and drops the oldest beyond MaxGameOverScores.
    static void AddGameOverScore(std::vector<int32_t>& scores, int32_t score);

    // May be null (no label in the scene).
    engine::Text* TitleLabel() const { return _titleText.get(); }
    engine::Text* ScoreLabel() const { return _scoreText.get(); }
    engine::Text* HighScoreLabel() const { return _highScoreText.get(); }

private:
    void ShowRunTexts();
    void Judge();

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _highScoreText;
};
