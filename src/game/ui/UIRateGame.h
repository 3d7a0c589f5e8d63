// The rate-the-game prompt after a game over: when it may show, the five-star slider, and where
// an answer sends the player (the store page for three stars or more, else a feedback e-mail).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIScreen.h"

#include <array>
#include <cstdint>
#include <string>

class UIRateGame : public UIScreen {
    DEEPSHOT_REFLECT(UIRateGame);

public:
    static constexpr const char* LitColorHex = "#009688FF";
    static constexpr const char* UnlitColorHex = "#DBDBDBFF";
    static constexpr int32_t StarCount = 5;
    // How long No puts the prompt off.
    static constexpr int64_t PostponeMinutes = 1440;
    static constexpr int64_t TicksPerMinute = 600'000'000; // 100 ns ticks
    // Settings section and key of the maker's feedback address.
    static constexpr const char* FeedbackSection = "feedback";
    static constexpr const char* FeedbackAddressKey = "address";
    static constexpr const char* FeedbackBody = "Please tell us your issue: ";

    // Question, slider listener, submitting off, star layout shown where it is used.
    void Awake() override;
    // The game's icon (the game controller may be created after this screen).
    void Start() override;

    // Whether the prompt may open now: enabled, not a young player, not postponed, and more than
    // four runs started since launch.
    static bool CanDisplay();
    // Does nothing when CanDisplay() is false.
    void Display(bool displayUIBackground) override;
    // Contract, then no star lit, the slider at 0 and submitting off.
    void Hide(bool hideUIBackground) override;

    // Bound to both submit buttons: store page or feedback mail, then never again this version.
    void Yes();
    // Bound to the decline button: asks again in a day.
    void No();
    // Lights the stars for the slider's value; runs on every change of it.
    void AndroidSliderValueChangeCheck();
    // What a game over does on iOS when the prompt could show: nothing.
    static void UIRateGameDisplayIOS() {}

    // Stars lit for a slider value (0 to 5).
    static int32_t LitStarsFor(float value);
    // "mailto:" address "?subject=" subject "&body=" body, subject and body percent-encoded.
    static std::string FeedbackMailURL(const std::string& address, const std::string& subject,
                                       const std::string& body);
    // The mail's subject for a run environment; empty where the game has no store.
    static std::string FeedbackSubject(engine::RuntimePlatform platform,
                                       const std::string& productName, const std::string& version);
    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string PercentEncode(const std::string& text);
    // The current local date-time in 100 ns ticks since 1 January of year 1.
    static int64_t LocalNowTicks();

    // index 0 is the first star.
    bool StarEnabled(int32_t index) const;
    // May be null (not in the scene).
    engine::Slider* StarSlider() const { return _androidStarSlider.get(); }
    engine::Text* SubmitText() const { return _androidSubmitText.get(); }
    engine::Text* TitleText() const { return _androidTitleText.get(); }

private:
    void SetSubmitting(bool interactable);
    // The stars in order, each with its flag.
    std::array<engine::Image*, StarCount> StarImages() const;
    std::array<bool*, StarCount> StarFlags();

    engine::Ref<engine::GameObject> _androidObject;
    engine::Ref<engine::Image> _androidIconImage;
    engine::Ref<engine::Text> _androidTitleText;
    engine::Ref<engine::Image> _androidFirstStarImage;
    engine::Ref<engine::Image> _androidSecondStarImage;
    engine::Ref<engine::Image> _androidThirdStarImage;
    engine::Ref<engine::Image> _androidFourthStarImage;
    engine::Ref<engine::Image> _androidFifthStarImage;
    engine::Ref<engine::Slider> _androidStarSlider;
    engine::Ref<engine::Button> _androidSubmitButton;
    engine::Ref<engine::Button> _androidSubmitButtonTextButton;
    engine::Ref<engine::Text> _androidSubmitText;
    bool _firstStarEnabled = false;
    bool _secondStarEnabled = false;
    bool _thirdStarEnabled = false;
    bool _fourthStarEnabled = false;
    bool _fifthStarEnabled = false;
};
