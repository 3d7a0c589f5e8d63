// The screen stack and its entry points: which steps each entry point takes for each active
// screen, the back action, the hand-over of the shared background and the launch layout.
#include "game/ui/UIController.h"

#include "engine/core/ObjectStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UINavigation.h"
#include "game/debug/Debug.h"
#include "game/marketing/AdController.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioController.h"
#include "game/progression/UIShop.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIAnimator.h"

#include <algorithm>

using UIType = UIController::UIType;

// Decides which screen may follow which. The DisplayUI methods and UIHide look at _activeUI and
// carry out that screen's steps through Close and Show; the screens' own Hide and Display call
// back into PopUI and PushUI, which keep the stack, _activeUI and the navigation root in step. A
// full screen replaces another by a Close and then a Show, while an overlay is just shown on top,
// with the screen beneath remembered in _previousUI for the background's sake. Awake puts Display
// at the bottom of the stack, and Describe ties the screens and entry points to their scene names.
void UIController::Awake() {
    // A second controller stops here with an empty stack and no canvas or background rect, so the
    // claimed instance keeps sole charge of the UI.
    if (!ClaimInstance(this)) {
        return;
    }
    if (_hideAllExceptFirstUIOnLaunch) {
        HideAllUIExceptFirstUI();
    }
    _uiCanvas = gameObject()->GetComponentInChildren<engine::Canvas>(true);
    if (engine::Canvas* canvas = _uiCanvas.get()) {
        canvas->set_worldCamera(engine::Camera::main());
    }
    // Without a background object, or with one whose transform is not a RectTransform,
    // _uiBackgroundRect stays null and SetUIBackgroundToPreviousUI does nothing.
    if (engine::GameObject* background = _uiBackgroundGO.get()) {
        _uiBackgroundRect = dynamic_cast<engine::RectTransform*>(background->transform());
    }
    // This bottom entry outlives every PopUI, which refuses to remove the last one, so closing the
    // last real screen leads back to Display.
    PushUI(UIType::Display);
}

void UIController::Start() {
    const SaveGameController* save = SaveGameController::Instance();
    if (save != nullptr && save->Hacked()) {
        engine::ComponentRegistry::InvokeEntryPoint("UIInfo.Hacked");
    }
}

void UIController::Update() {
    // Pause (a gamepad's Start) pauses a run; the pause screen's own buttons take it from there.
    if (engine::Input::GetKeyDown(engine::KeyCode::Pause) && _activeUI == UIType::Game) {
        DisplayUIPause();
        return;
    }
    // The tests below run from the key outwards: each one that holds swallows the key press, and
    // UIHide is reached when none does.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    // The custom banner's web page takes the back key for itself.
    if (const AdController* ads = AdController::Instance();
        ads != nullptr && ads->CustomAdDisplaying()) {
        return;
    }
    // iOS devices have no back key; there UIHide is reached by the buttons and the background
    // instead.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) {
        return;
    }
    const SaveGameController* save = SaveGameController::Instance();
    // Info is not marked answeredOnly, so without this test the back key would go on to UIHide
    // with the tampered-save dialog in front.
    if (save != nullptr && save->Hacked()) {
        return;
    }
    if (BlocksBack(_activeUI)) {
        return;
    }
    UIHide();
}

// Reads the kind's row by its enum value, which works because the header asserts that rows stand
// in declaration order. Pause is 7 and row 7 says true; Confirm is 12 and row 12 says false.
bool UIController::BlocksBack(UIType type) {
    return KindOf(type).answeredOnly;
}

// The index is not checked, so the type must be a declared kind; a value from elsewhere has to be
// compared with UITypeCount first.
UIScreen* UIController::ScreenOf(UIType type) const {
    return _screens[static_cast<size_t>(type)].get();
}

std::optional<UIType> UIController::ScreenTypeOf(const UIScreen* screen) const {
    // Display's reference is null too, so without this test a null screen would be reported as
    // Display.
    if (screen == nullptr) {
        return std::nullopt;
    }
    for (const ScreenKind& kind : ScreenKinds) {
        if (ScreenOf(kind.type) == screen) {
            return kind.type;
        }
    }
    return std::nullopt;
}

// The old active kind has to be saved before it is overwritten. With Game in front, pushing Pause
// gives the stack Display, Game, Pause, with _previousUI at Game and _activeUI at Pause.
void UIController::PushUI(UIType activeUI) {
    _previousUI = _activeUI;
    _uiStack.push_back(activeUI);
    _activeUI = activeUI;
    NavigateActiveUI();
}

// Removes the top entry, whichever screen asked, so screens must be closed from the top down.
// _previouslyUsedUI takes the kind just closed, while _previousUI is left alone and still names
// the screen that was beneath it.
void UIController::PopUI() {
    _previouslyUsedUI = _activeUI;
    if (_uiStack.size() > 1) {
        _uiStack.pop_back();
    }
    // The stack is empty just when Awake has not pushed Display, and Display is then the answer as
    // well.
    _activeUI = _uiStack.empty() ? UIType::Display : _uiStack.back();
    NavigateActiveUI();
}

// Reads _activeUI, so PushUI and PopUI call it after they have changed that. Display has no screen
// and gives a null root, as Game does.
void UIController::NavigateActiveUI() const {
    // In play the keys steer and fire; the HUD's buttons stay the pointer's.
    UIScreen* screen = _activeUI == UIType::Game ? nullptr : ScreenOf(_activeUI);
    engine::UINavigation::set_root(screen != nullptr ? screen->gameObject() : nullptr);
}

// The stack changes inside the screen's Display, by way of PushUI. When the screen is missing
// nothing is pushed, and _activeUI stays as it was.
void UIController::Show(UIType type, bool displayUIBackground) {
    if (UIScreen* screen = ScreenOf(type)) {
        screen->Display(displayUIBackground);
    }
}

// Passing false keeps the background for the screen beneath: the screen's Hide then calls
// SetUIBackgroundToPreviousUI.
void UIController::Close(UIType type, bool hideUIBackground) {
    if (UIScreen* screen = ScreenOf(type)) {
        screen->Hide(hideUIBackground);
    }
}

void UIController::ClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

void UIController::PanAway(bool panAway) {
    if (PlayerController* player = PlayerController::Instance()) {
        player->PanAwayFromGameplay(panAway);
    }
}

void UIController::LogNotImplemented() {
    Debug::Log(NotImplementedDisplayLog);
}

// Starts or restarts play from the four kinds listed. Close stands before Show because PopUI drops
// the top entry: the other way round it would drop the Game entry just pushed.
void UIController::DisplayUIGame() {
    ClickSound();
    switch (_activeUI) {
    case UIType::MainMenu:
        Close(UIType::MainMenu, false);
        Show(UIType::Game, false);
        break;
    case UIType::Display:
        Show(UIType::Game, false);
        break;
    // This and GameOver are overlays that brought the background up with them, so it is hidden
    // along with them; MainMenu above passes false.
    case UIType::GameContinue:
        Close(UIType::GameContinue, true);
        Show(UIType::Game, false);
        break;
    case UIType::GameOver:
        Close(UIType::GameOver, true);
        Show(UIType::Game, false);
        break;
    default:
        LogNotImplemented();
    }
}

void UIController::DisplayUIMainMenu() {
    ClickSound();
    switch (_activeUI) {
    case UIType::Options:
        Close(UIType::Options, false);
        Show(UIType::MainMenu, false);
        break;
    case UIType::Display:
        Show(UIType::MainMenu, false);
        break;
    // Pause lies over a Game screen that was not closed, so both have to go, the overlay first to
    // match the order of the stack.
    case UIType::Pause:
        Close(UIType::Pause, true);
        Close(UIType::Game, false);
        Show(UIType::MainMenu, false);
        break;
    case UIType::GameOver:
        Close(UIType::GameOver, true);
        Close(UIType::Game, false);
        Show(UIType::MainMenu, false);
        break;
    case UIType::Info:
        // The tampered-save dialog stays for good.
        break;
    default:
        LogNotImplemented();
    }
}

void UIController::DisplayUIOptions() {
    ClickSound();
    if (_activeUI != UIType::MainMenu) {
        LogNotImplemented();
        return;
    }
    Close(UIType::MainMenu, false);
    Show(UIType::Options, false);
    PanAway(true);
}

void UIController::DisplayUICredits() {
    ClickSound();
    switch (_activeUI) {
    case UIType::Options:
        Close(UIType::Options, false);
        Show(UIType::Credits, false);
        PanAway(true);
        break;
    case UIType::MainMenu:
        Close(UIType::MainMenu, false);
        Show(UIType::Credits, false);
        break;
    default:
        LogNotImplemented();
    }
}

// The shop has two ways in, and each tells the player controller something different: ToggleShop
// from a run, PanAway from the menu. UIHide has to find out which it was to lead back to the right
// screen.
void UIController::DisplayUIShop() {
    ClickSound();
    switch (_activeUI) {
    case UIType::Game:
        Close(UIType::Game, false);
        Show(UIType::Shop, false);
        if (PlayerController* player = PlayerController::Instance()) {
            player->ToggleShop(true);
        }
        break;
    case UIType::MainMenu:
        Close(UIType::MainMenu, false);
        Show(UIType::Shop, false);
        PanAway(true);
        break;
    default:
        LogNotImplemented();
    }
}

void UIController::DisplayUIMission() {
    ClickSound();
    if (_activeUI != UIType::MainMenu) {
        LogNotImplemented();
        return;
    }
    Close(UIType::MainMenu, false);
    Show(UIType::Mission, false);
    PanAway(true);
}

// Game is not closed here: Pause is pushed over it, and closing Pause makes Game active again
// without another Display of the HUD.
void UIController::DisplayUIPause() {
    ClickSound();
    if (_activeUI != UIType::Game) {
        LogNotImplemented();
        return;
    }
    Show(UIType::Pause, true);
}

void UIController::DisplayUIGameContinue() {
    ClickSound();
    if (_activeUI != UIType::Game) {
        LogNotImplemented();
        return;
    }
    Show(UIType::GameContinue, true);
}

void UIController::DisplayUIGameOver() {
    ClickSound();
    if (_activeUI != UIType::Game) {
        LogNotImplemented();
        return;
    }
    Show(UIType::GameOver, true);
}

void UIController::DisplayUITutorial() {
    if (_activeUI != UIType::Game) {
        LogNotImplemented();
        return;
    }
    Show(UIType::Tutorial, true);
}

// Leaves out the other dialogs, as DisplayUIConfirm and DisplayUIInfo do, so that none of the
// three opens over another; HideDialog counts on this when it reads _previousUI.
void UIController::DisplayUIRateGame() {
    switch (_activeUI) {
    case UIType::MainMenu:
    case UIType::Credits:
    case UIType::GameOver:
        Show(UIType::RateGame, true);
        break;
    default:
        LogNotImplemented();
    }
}

void UIController::DisplayUIConfirm() {
    switch (_activeUI) {
    case UIType::Game:
    case UIType::MainMenu:
    case UIType::Options:
    case UIType::Credits:
    case UIType::Shop:
    case UIType::Mission:
    case UIType::GameOver:
        Show(UIType::Confirm, true);
        break;
    default:
        LogNotImplemented();
    }
}

// A message asked for while another Info is in front falls to the default and is logged, so
// messages do not pile up.
void UIController::DisplayUIInfo() {
    ClickSound();
    switch (_activeUI) {
    case UIType::Display:
    case UIType::Game:
    case UIType::MainMenu:
    case UIType::Options:
    case UIType::Credits:
    case UIType::Shop:
    case UIType::GameOver:
        Show(UIType::Info, true);
        break;
    case UIType::Confirm:
        // A confirm question is never covered by a message.
        break;
    default:
        LogNotImplemented();
    }
}

// _previousUI is the screen the dialog was opened over. Confirm over GameOver finds GameOver in
// the list, so the background is kept and handed back to it; Confirm over MainMenu finds nothing,
// so the background goes away with the dialog.
void UIController::HideDialog(UIType dialog, std::initializer_list<UIType> keepBackgroundOver) {
    bool keep = std::find(keepBackgroundOver.begin(), keepBackgroundOver.end(), _previousUI) !=
                keepBackgroundOver.end();
    Close(dialog, !keep);
}

void UIController::UIHide() {
    // Stands before the click, so a back action that is switched off is silent too.
    if (!_uiHideEnabled) {
        return;
    }
    ClickSound();
    // Every kind has its own case and there is no default, which lets a compiler warn when a new
    // kind is added without a back step.
    switch (_activeUI) {
    case UIType::Game:
        Show(UIType::Pause, true);
        break;
    // The menu is the root, so going back means leaving the game; the question is left to the
    // UIConfirm component, and the stack is not touched directly here.
    case UIType::MainMenu:
        engine::ComponentRegistry::InvokeEntryPoint("UIConfirm.QuitApplication");
        break;
    case UIType::Options:
        Close(UIType::Options, false);
        Show(UIType::MainMenu, false);
        break;
    case UIType::Credits:
        Close(UIType::Credits, false);
        Show(UIType::Options, false);
        break;
    case UIType::Shop:
        PanAway(false);
        // The shop's own record is asked first, because PopUI overwrites _previouslyUsedUI with
        // each screen it closes, a dialog over the shop included. Without a shop instance the
        // value is Game when DisplayUIShop has just closed Game to open the shop.
        if (const ::UIShop* shop = ::UIShop::Instance();
            shop != nullptr ? shop->OpenedFromGame() : _previouslyUsedUI == UIType::Game) {
            if (PlayerController* player = PlayerController::Instance()) {
                player->ToggleShop(false);
            }
            Close(UIType::Shop, false);
            Show(UIType::Game, false);
        } else {
            Close(UIType::Shop, false);
            Show(UIType::MainMenu, false);
        }
        break;
    case UIType::Mission:
        PanAway(false);
        Close(UIType::Mission, false);
        Show(UIType::MainMenu, false);
        break;
    case UIType::Pause:
        Close(UIType::Pause, true);
        break;
    case UIType::GameContinue:
        Close(UIType::GameContinue, true);
        break;
    // Back from the result screen means another run, by the same steps as DisplayUIGame. Update
    // and UIBackground stop at this kind, so the case serves direct calls of UIHide.
    case UIType::GameOver:
        DisplayUIGame();
        break;
    case UIType::Tutorial:
        Close(UIType::Tutorial, true);
        break;
    case UIType::RateGame:
        HideDialog(UIType::RateGame, {UIType::Pause, UIType::GameOver, UIType::Tutorial,
                                      UIType::Confirm, UIType::Info});
        break;
    case UIType::Confirm:
        HideDialog(UIType::Confirm, {UIType::Pause, UIType::GameOver, UIType::Tutorial,
                                     UIType::RateGame, UIType::Info});
        break;
    case UIType::Info:
        HideDialog(UIType::Info, {UIType::Pause, UIType::GameOver, UIType::Tutorial,
                                  UIType::RateGame, UIType::Confirm});
        break;
    case UIType::Display:
        Debug::Log(NotImplementedHideLog);
        break;
    }
}

// Shares the answeredOnly rule with the back key but not the platform test, so a tap on the
// background works on iPhone as well.
void UIController::UIBackground() {
    if (!BlocksBack(_activeUI)) {
        UIHide();
    }
}

// Disables the button component and leaves the object itself active, so the background can go on
// dimming the screen without reacting to taps.
void UIController::RemoveUIBackgroundButtonListeners() {
    engine::GameObject* background = _uiBackgroundGO.get();
    if (engine::Button* button =
            background != nullptr ? background->GetComponent<engine::Button>() : nullptr) {
        button->set_enabled(false);
    }
}

// Relies on PopUI leaving _previousUI unchanged: the value still names the screen beneath, whether
// the closing screen has been popped yet or not.
void UIController::SetUIBackgroundToPreviousUI() {
    engine::RectTransform* background = _uiBackgroundRect.get();
    if (_previousUI == UIType::Display || background == nullptr) {
        return;
    }
    // Has to come before ScreenOf, which would index past the array. The declared kinds all have a
    // row, so just a stray value gets here.
    if (static_cast<size_t>(_previousUI) >= UITypeCount) {
        Debug::Log(NotImplementedBackgroundLog);
        background->SetParent(nullptr, false);
        background->SetAsFirstSibling();
        return;
    }
    UIScreen* screen = ScreenOf(_previousUI);
    if (screen == nullptr) {
        return;
    }
    // Anchored position kept: a showing background stays on screen, a put-away one stays away.
    background->SetParent(screen->transform(), false);
    // As the first child it lies behind the screen's own content.
    background->SetAsFirstSibling();
}

// Gathers the animators of all root objects before it hides the first, so the hierarchy is not
// being walked while panels change.
void UIController::HideAllUI() {
    std::vector<UIAnimator*> animators;
    for (engine::Transform* root : engine::ObjectStore::Roots()) {
        root->gameObject()->GetComponentsInChildren<UIAnimator>(animators, true);
    }
    for (UIAnimator* animator : animators) {
        animator->HideUI();
    }
}

void UIController::HideAllUIExceptFirstUI() {
    HideAllUI();
    // Any value other than Game counts as MainMenu. If that screen or its animator is missing, all
    // panels stay hidden.
    UIScreen* first = ScreenOf(_firstUI == FirstUIType::Game ? UIType::Game : UIType::MainMenu);
    if (UIAnimator* animator = first != nullptr ? first->Animator() : nullptr) {
        animator->DisplayUI();
    }
}

// Applies the same switch as Awake, for callers that go by the scene's launch setting.
void UIController::HideAllUIExceptFirstUIOnLaunch() {
    if (_hideAllExceptFirstUIOnLaunch) {
        HideAllUIExceptFirstUI();
    }
}

void UIController::SetDeviceOrientation(DeviceOrientationType deviceOrientationType) {
    _deviceOrientationType = deviceOrientationType;
    // The portrait value reads as swapped, but with a match of 0.5 only the product of the two
    // matters, so both orientations scale alike.
    if (deviceOrientationType == DeviceOrientationType::Portrait) {
        SetCanvasReferenceResolution(480, 320);
    } else {
        SetCanvasReferenceResolution(320, 480);
    }
}

void UIController::SetCanvasReferenceResolution(int width, int height) {
    engine::CanvasScaler* scaler = gameObject()->GetComponentInChildren<engine::CanvasScaler>(true);
    if (scaler == nullptr) {
        return;
    }
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({static_cast<float>(width), static_cast<float>(height)});
    // At 0.5 the width and height ratios count equally. On a 960 by 640 screen, a 480 by 320
    // reference gives ratios 2 and 2, and 320 by 480 gives 3 and 1.33; both products are 4, so the
    // scale is 2 either way.
    scaler->set_matchWidthOrHeight(0.5f);
}

template <>
void engine::ComponentRegistration<UIController>::Describe(TypeBuilder<UIController>& b) {
    b.Field("_enableRectMask", &UIController::_enableRectMask)
        .Field("_uiBackgroundGO", &UIController::_uiBackgroundGO)
        .Field("_deviceOrientationType", &UIController::_deviceOrientationType)
        .Field("_firstUI", &UIController::_firstUI)
        .Field("_hideAllExceptFirstUIOnLaunch", &UIController::_hideAllExceptFirstUIOnLaunch);
    for (const UIController::ScreenKind& kind : UIController::ScreenKinds) {
        // Skipping Display leaves its reference null, which ScreenOf and ScreenTypeOf take for
        // granted.
        if (kind.field == nullptr) {
            continue;
        }
        const size_t index = static_cast<size_t>(kind.type);
        b.Field(kind.field, &UIController::_screens, index);
        // Every entry point may reach every screen, so the stack never names one the scene lacks.
        b.Check(kind.field, [&kind, index](const UIController& ui) -> std::string {
            const UIScreen* screen = ui._screens[index].get();
            if (screen == nullptr) {
                return "the UI needs this screen";
            }
            const engine::Component& component = *screen;
            if (!component.componentType().Is(*kind.component)) {
                return std::string("the screen must be a ") + kind.componentName;
            }
            // An empty string means that the reference passed.
            return {};
        });
    }
    // Callers reach these by name, as Start does with UIInfo.Hacked, so a string has to stay the
    // same even if its method is renamed.
    b.EntryPoint("DisplayUIGame", &UIController::DisplayUIGame)
        .EntryPoint("DisplayUIMainMenu", &UIController::DisplayUIMainMenu)
        .EntryPoint("DisplayUIOptions", &UIController::DisplayUIOptions)
        .EntryPoint("DisplayUICredits", &UIController::DisplayUICredits)
        .EntryPoint("DisplayUIShop", &UIController::DisplayUIShop)
        .EntryPoint("DisplayUIMission", &UIController::DisplayUIMission)
        .EntryPoint("DisplayUIPause", &UIController::DisplayUIPause)
        .EntryPoint("DisplayUIGameContinue", &UIController::DisplayUIGameContinue)
        .EntryPoint("DisplayUIGameOver", &UIController::DisplayUIGameOver)
        .EntryPoint("DisplayUITutorial", &UIController::DisplayUITutorial)
        .EntryPoint("DisplayUIRateGame", &UIController::DisplayUIRateGame)
        .EntryPoint("DisplayUIConfirm", &UIController::DisplayUIConfirm)
        .EntryPoint("DisplayUIInfo", &UIController::DisplayUIInfo)
        .EntryPoint("UIHide", &UIController::UIHide)
        .EntryPoint("UIBackground", &UIController::UIBackground)
        .EntryPoint("EnableUIHide", &UIController::EnableUIHide)
        .EntryPoint("DisableUIHide", &UIController::DisableUIHide)
        .EntryPoint("RemoveUIBackgroundButtonListeners",
                    &UIController::RemoveUIBackgroundButtonListeners)
        .EntryPoint("HideAllUI", &UIController::HideAllUI)
        .EntryPoint("HideAllUIExceptFirstUI", &UIController::HideAllUIExceptFirstUI)
        .EntryPoint("HideAllUIExceptFirstUIOnLaunch",
                    &UIController::HideAllUIExceptFirstUIOnLaunch);
}
DEEPSHOT_REGISTER(UIController);
