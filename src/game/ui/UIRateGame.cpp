// The rate prompt's rules: when it may show, how the slider lights the stars, and the store page
// or the feedback mail an answer opens.
#include "game/ui/UIRateGame.h"

#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/marketing/AdController.h"
#include "game/presentation/AudioController.h"
#include "game/privacy/UIPrivacyController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/util/ColorExtension.h"
#include "game/util/StringExtension.h"

namespace {

// Ticks from 1 January of year 1 to 1 January 1970.
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
// One tick is 100 nanoseconds, so one second after the start of 1970 is tick
// 621,355,968,010,000,000.
constexpr int64_t TicksPerSecond = 10'000'000;

// Upper bounds of the slider values that light one more star, first star onwards.
constexpr float StarThresholds[] = {0.001f, 0.16f, 0.4f, 0.63f, 0.85f};

engine::Color Lit() {
    return ColorExtension::HexToColor(UIRateGame::LitColorHex);
}

engine::Color Unlit() {
    return ColorExtension::HexToColor(UIRateGame::UnlitColorHex);
}

// Accepts an empty reference, so callers need not check whether the layout has the button.
void Interactable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) {
        b->set_interactable(interactable);
    }
}

} // namespace

// Counts the thresholds the value has passed. A value of 0.5 passes 0.001, 0.16 and 0.4 and lights
// three stars. The comparison is strict, so 0 lights none and exactly 0.4 still gives two.
int32_t UIRateGame::LitStarsFor(float value) {
    int32_t lit = 0;
    for (float threshold : StarThresholds) {
        if (value > threshold) {
            ++lit;
        }
    }
    return lit;
}

std::string UIRateGame::PercentEncode(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for each byte, so the string never has to grow in the
    // loop.
    out.reserve(text.size() * 3);
    // Read as unsigned, because a negative char would give a negative index into Hex below. The
    // text is encoded byte by byte: a space becomes %20, and a two-byte UTF-8 letter becomes two
    // codes.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: '&' is 0x26 and comes out as %26.
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

// Subject and body are encoded separately and joined afterwards, so the '?', '&' and '=' that
// divide the URL stay literal while the same characters inside the texts cannot cut it short.
std::string UIRateGame::FeedbackMailURL(const std::string& address, const std::string& subject,
                                        const std::string& body) {
    // The address is a setting; its white space would break the URL, so it goes.
    return "mailto:" + StringExtension::RemoveWhiteSpaces(address) +
           "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

std::string UIRateGame::FeedbackSubject(engine::RuntimePlatform platform,
                                        const std::string& productName,
                                        const std::string& version) {
    // The editor counts as Android here. Desktop falls through to the empty subject, and the mail
    // then opens with nothing after "subject=".
    switch (platform) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::WindowsEditor:
        return productName + " Issue - Android V" + version;
    case engine::RuntimePlatform::IPhonePlayer:
        return productName + " Issue - iOS V" + version;
    case engine::RuntimePlatform::Desktop:
        break;
    }
    return "";
}

// Turns the clock's seconds since 1970 into ticks since year 1, the unit in which
// UIRateGameNextShowTime is stored and compared.
int64_t UIRateGame::LocalNowTicks() {
    // The ads' local clock: one wall clock for every stored local moment, replaceable in tests.
    return UnixEpochTicks + AdController::LocalNow() * TicksPerSecond;
}

// Every condition has to hold: the prompt not yet answered with Yes, no known age under thirteen,
// the postponement over and enough games played. A missing save or game controller refuses the
// prompt, while a missing privacy controller merely skips the age test.
bool UIRateGame::CanDisplay() {
    SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr || !save->SaveGameData().UIRateGameEnabled) {
        return false;
    }
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    if (privacy != nullptr &&
        privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) {
        return false;
    }
    // A stored time equal to the present moment already counts as over.
    if (save->SaveGameData().UIRateGameNextShowTime > LocalNowTicks()) {
        return false;
    }
    const GameController* game = GameController::Instance();
    // The fifth count is the first that qualifies. The game's counter is asked here, not the one
    // in the save record.
    return game != nullptr && game->GamePlayCounter() > 4;
}

void UIRateGame::Awake() {
    UIScreen::Awake();
    if (engine::Text* title = _androidTitleText.get()) {
        title->set_text("Enjoying " + engine::Application::productName() + "?");
    }
    // The label is not a described field but is looked up under its button, so this has to come
    // before the colouring below.
    if (engine::Button* textButton = _androidSubmitButtonTextButton.get()) {
        _androidSubmitText = engine::Ref<engine::Text>(
            textButton->gameObject()->GetComponentInChildren<engine::Text>(true));
    }
    if (engine::Text* submit = _androidSubmitText.get()) {
        submit->set_color(Unlit());
    }
    if (engine::Slider* slider = _androidStarSlider.get()) {
        // The passed value is ignored, as the handler reads the slider itself. The listener holds
        // this object, so the slider must not call it once the object is gone.
        slider->onValueChanged().AddListener([this](float) { AndroidSliderValueChangeCheck(); });
    }
    // No star is lit yet, so there is nothing to submit until the slider passes the first
    // threshold.
    SetSubmitting(false);
    if (engine::GameObject* stars = _androidObject.get()) {
        switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
        case engine::RuntimePlatform::WindowsEditor:
            stars->SetActive(true);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            stars->SetActive(false);
            break;
        // Desktop leaves the stars as the scene has them.
        case engine::RuntimePlatform::Desktop:
            break;
        }
    }
}

void UIRateGame::Start() {
    const GameController* game = GameController::Instance();
    engine::Image* icon = _androidIconImage.get();
    // Without a default icon the layout's own picture stays.
    if (game != nullptr && icon != nullptr && game->DefaultIconSprite()) {
        icon->set_sprite(game->DefaultIconSprite());
    }
}

// A refused prompt simply does not appear; the caller gets no sign of it.
void UIRateGame::Display(bool displayUIBackground) {
    if (!CanDisplay()) {
        return;
    }
    UIScreen::Display(displayUIBackground);
}

void UIRateGame::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    // Cleared here so that an old rating cannot decide the next answer; Yes therefore has to read
    // the flags before it hides the screen.
    for (bool* flag : StarFlags()) {
        *flag = false;
    }
    if (engine::Text* submit = _androidSubmitText.get()) {
        submit->set_color(Unlit());
    }
    // The star images are not recoloured in this method. That happens only in
    // AndroidSliderValueChangeCheck, which listens to this slider.
    if (engine::Slider* slider = _androidStarSlider.get()) {
        slider->set_value(0.0f);
    }
    SetSubmitting(false);
}

bool UIRateGame::StarEnabled(int32_t index) const {
    const std::array<bool, StarCount> flags = {_firstStarEnabled, _secondStarEnabled,
                                               _thirdStarEnabled, _fourthStarEnabled,
                                               _fifthStarEnabled};
    // An index outside 0 to 4 throws std::out_of_range; a negative one turns into a huge unsigned
    // number and throws as well.
    return flags.at(static_cast<size_t>(index));
}

// Same star order as StarFlags, since the slider handler uses one index for both arrays. Entries
// may be null.
std::array<engine::Image*, UIRateGame::StarCount> UIRateGame::StarImages() const {
    return {_androidFirstStarImage.get(), _androidSecondStarImage.get(),
            _androidThirdStarImage.get(), _androidFourthStarImage.get(),
            _androidFifthStarImage.get()};
}

// Hands out pointers to the members themselves, so writing through them changes this object and
// they must not outlive it.
std::array<bool*, UIRateGame::StarCount> UIRateGame::StarFlags() {
    return {&_firstStarEnabled, &_secondStarEnabled, &_thirdStarEnabled, &_fourthStarEnabled,
            &_fifthStarEnabled};
}

// The submit control consists of two buttons that have to change together, or one would still take
// taps while the other is locked.
void UIRateGame::SetSubmitting(bool interactable) {
    Interactable(_androidSubmitButton, interactable);
    Interactable(_androidSubmitButtonTextButton, interactable);
}

void UIRateGame::AndroidSliderValueChangeCheck() {
    const engine::Slider* slider = _androidStarSlider.get();
    // A missing slider counts as 0, which leaves the stars dark and submitting locked.
    const int32_t lit = LitStarsFor(slider != nullptr ? slider->value() : 0.0f);
    const auto flags = StarFlags();
    const auto images = StarImages();
    for (size_t i = 0; i < flags.size(); ++i) {
        // With two stars lit, indexes 0 and 1 turn on and the rest turn off, so the lit stars form
        // an unbroken run from the first.
        const bool on = static_cast<int32_t>(i) < lit;
        *flags[i] = on;
        if (images[i] != nullptr) {
            images[i]->set_color(on ? Lit() : Unlit());
        }
    }
    SetSubmitting(lit > 0);
    if (engine::Text* submit = _androidSubmitText.get()) {
        submit->set_color(lit > 0 ? Lit() : Unlit());
    }
}

void UIRateGame::Yes() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
    const engine::RuntimePlatform platform = engine::Application::platform();
    SaveGameController* save = SaveGameController::Instance();
    // Stars light in order, so this means a rating of three or more. A slider at 0.5 leads to the
    // store page, one at 0.3 lights two stars and leads to the feedback mail.
    if (_firstStarEnabled && _secondStarEnabled && _thirdStarEnabled) {
        const GameController* game = GameController::Instance();
        // Without a game controller no page opens, yet the prompt still counts as answered below.
        if (game != nullptr && (platform == engine::RuntimePlatform::Android ||
                                platform == engine::RuntimePlatform::WindowsEditor ||
                                platform == engine::RuntimePlatform::Desktop)) {
            engine::Application::OpenURL(game->AndroidURL());
        } else if (game != nullptr && platform == engine::RuntimePlatform::IPhonePlayer) {
            engine::Application::OpenURL(game->IOSURL() + GameController::IOSReviewSuffix);
        }
    } else {
        const std::string version = save != nullptr ? save->SaveGameData().Version : "";
        engine::Application::OpenURL(FeedbackMailURL(
            engine::Settings::GetString(FeedbackSection, FeedbackAddressKey),
            FeedbackSubject(platform, engine::Application::productName(), version), FeedbackBody));
    }
    // Either outcome switches the prompt off for good, because CanDisplay refuses once this flag
    // is false. It is saved at once so that the answer survives a restart.
    if (save != nullptr) {
        save->SaveGameData().UIRateGameEnabled = false;
        save->SaveGame();
    }
    // Comes last because hiding clears the star flags that the choice above depends on.
    if (UIController* ui = UIController::Instance()) {
        ui->UIHide();
    }
}

void UIRateGame::No() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        // Only the time moves, and the enabled flag stays as it is, so CanDisplay lets the prompt
        // return once the clock has reached this tick.
        save->SaveGameData().UIRateGameNextShowTime =
            LocalNowTicks() + PostponeMinutes * TicksPerMinute;
        save->SaveGame();
    }
    if (UIController* ui = UIController::Instance()) {
        ui->UIHide();
    }
}

template <> void engine::ComponentRegistration<UIRateGame>::Describe(TypeBuilder<UIRateGame>& b) {
    // The star flags and the submit label are left out: the first are set while the screen is in
    // use, the second is found in Awake.
    b.Field("_androidObject", &UIRateGame::_androidObject)
        .Field("_androidIconImage", &UIRateGame::_androidIconImage)
        .Field("_androidTitleText", &UIRateGame::_androidTitleText)
        .Field("_androidFirstStarImage", &UIRateGame::_androidFirstStarImage)
        .Field("_androidSecondStarImage", &UIRateGame::_androidSecondStarImage)
        .Field("_androidThirdStarImage", &UIRateGame::_androidThirdStarImage)
        .Field("_androidFourthStarImage", &UIRateGame::_androidFourthStarImage)
        .Field("_androidFifthStarImage", &UIRateGame::_androidFifthStarImage)
        .Field("_androidStarSlider", &UIRateGame::_androidStarSlider)
        .Field("_androidSubmitButton", &UIRateGame::_androidSubmitButton)
        .Field("_androidSubmitButtonTextButton", &UIRateGame::_androidSubmitButtonTextButton)
        .EntryPoint("Yes", &UIRateGame::Yes)
        .EntryPoint("No", &UIRateGame::No)
        .EntryPoint("AndroidSliderValueChangeCheck", &UIRateGame::AndroidSliderValueChangeCheck);
}
DEEPSHOT_REGISTER(UIRateGame);
