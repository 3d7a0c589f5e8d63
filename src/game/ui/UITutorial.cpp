// The tutorial's display rule, its page set-up and moves, the indicator styles and the page
// animations started and stopped through the animators' entry points.
#include "game/ui/UITutorial.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/marketing/AnalyticsController.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"

#include <string>

namespace {

// Turns the children of the page container into a list of pages and lets one index decide which
// page is shown, which indicator is highlighted and which animations run. SetupTutorial builds the
// lists and resets the index, and the page moves all go through MoveTo, which refreshes everything
// that depends on it. Display and Hide wrap the base screen steps with pausing and resuming the
// game. Page animators are reached by registered name, so this code needs none of their types.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) {
        o->SetActive(shown);
    }
}

// Overwrites sprite, colour and scale together, so a style leaves nothing behind from the one
// before it. The z scale is written as 0 whatever it was.
void Style(engine::Image& indicator, const TutorialPageIndexData& style) {
    indicator.set_sprite(style.Sprite);
    indicator.set_color(style.Color);
    indicator.transform()->set_localScale({style.Scale.x, style.Scale.y, 0.0f});
}

} // namespace

void UITutorial::Start() {
    if (engine::RectTransform* pages = _tutorialPageContainer.get()) {
        pages->set_sizeDelta({0.0f, 0.0f});
    }
    SetupTutorial();
}

void UITutorial::DisplayTutorial() {
    SaveGameController* save = SaveGameController::Instance();
    const GameController* game = GameController::Instance();
    // The screen's own flag and the save record's flag must both be on. Without a save controller
    // the tutorial stays closed, even with Always.
    if (!_tutorialEnabled || save == nullptr || !save->SaveGameData().TutorialEnabled) {
        return;
    }
    // The HUD has already counted this run, so the first run since launch reads 1.
    const bool due =
        _displayType == DisplayType::Always || (game != nullptr && game->GamePlayCounter() <= 1);
    // With FirstLaunch a run counter of 1 is due and 2 is not. Without a game controller only
    // Always can be due.
    if (!due) {
        return;
    }
    if (UIController* ui = UIController::Instance()) {
        ui->DisplayUITutorial();
    }
}

void UITutorial::Display(bool displayUIBackground) {
    UIScreen::Display(displayUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->PauseGame();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->CustomEvent("UITutorial");
    }
    // The open page comes alive with the screen; the page moves take it from there.
    StartAnimationsCurrentTutorialPage();
}

// The page index is left alone, so a later Display animates the page that was last open unless a
// page move or SetupTutorial came in between.
void UITutorial::Hide(bool hideUIBackground) {
    UIScreen::Hide(hideUIBackground);
    if (GameController* game = GameController::Instance()) {
        game->ResumeGame();
    }
    StopAllTutorialPageAnimations();
}

void UITutorial::SetupTutorial() {
    _tutorialPageList.clear();
    if (const engine::RectTransform* container = _tutorialPageContainer.get()) {
        for (engine::Transform* page : container->children()) {
            _tutorialPageList.emplace_back(page->gameObject());
        }
    }
    const int32_t pages = static_cast<int32_t>(_tutorialPageList.size());
    // With one page or none there is nowhere to move, so the indicator row and both buttons are
    // hidden.
    const bool several = pages > 1;
    engine::RectTransform* indicators = _tutorialPageIndexContainer.get();
    if (indicators != nullptr) {
        indicators->gameObject()->SetActive(several);
    }
    SetShown(_previousTutorialPageButtonObject, several);
    SetShown(_nextTutorialPageButtonObject, several);
    _currentTutorialPageIndex = 0;
    _maxTutorialPages = pages;
    _tutorialPageIndexArray.clear();
    if (indicators != nullptr && indicators->childCount() > 0) {
        const engine::GameObject* first = indicators->GetChild(0)->gameObject();
        // Counts from 2 because the indicator already in the container serves the first page.
        // Three pages add copies named (2) and (3); a single page adds none.
        for (int32_t n = 2; n <= pages; ++n) {
            engine::GameObject* copy = engine::GameObject::Instantiate(first, indicators);
            copy->set_name("Tutorial Page Selected (" + std::to_string(n) + ")");
            // Sibling order must follow page order, since indicators are matched to pages by
            // position.
            copy->transform()->SetAsLastSibling();
        }
        std::vector<engine::Image*> images;
        // Image i of this result stands for page i in StyleIndicators. Another Image placed below
        // the container would shift that pairing.
        indicators->gameObject()->GetComponentsInChildren<engine::Image>(images, true);
        for (engine::Image* image : images) {
            _tutorialPageIndexArray.emplace_back(image);
        }
    }
    StyleIndicators();
    ShowCurrentPage();
    // Leaves the pages at rest after set-up; Display or a page move starts the current one.
    StopAllTutorialPageAnimations();
}

// Resets every indicator to the plain style and then restyles the current one, so the previously
// selected index need not be remembered.
void UITutorial::StyleIndicators() {
    for (const auto& indicator : _tutorialPageIndexArray) {
        if (engine::Image* image = indicator.get()) {
            Style(*image, _tutorialPageIndexData);
        }
    }
    const auto current = static_cast<size_t>(_currentTutorialPageIndex);
    // Also covers a tutorial without indicators, where the array is empty and index 0 is already
    // out of range.
    if (current < _tutorialPageIndexArray.size()) {
        if (engine::Image* image = _tutorialPageIndexArray[current].get()) {
            Style(*image, _selectedTutorialPageIndexData);
        }
    }
}

// Sets each page both ways, on or off, so the active states a page had beforehand do not matter.
void UITutorial::ShowCurrentPage() {
    for (size_t i = 0; i < _tutorialPageList.size(); ++i) {
        SetShown(_tutorialPageList[i], static_cast<int32_t>(i) == _currentTutorialPageIndex);
    }
}

// Keeps the index within 0 to _maxTutorialPages - 1. With three pages, Next on index 2 asks for 3
// and Previous on index 0 asks for -1; both return with nothing changed.
void UITutorial::MoveTo(int32_t index) {
    if (index < 0 || index >= _maxTutorialPages) {
        return;
    }
    _currentTutorialPageIndex = index;
    StyleIndicators();
    ShowCurrentPage();
    // Must come before the start below: the stop covers every page, the new one included, and
    // would end animations just started.
    StopAllTutorialPageAnimations();
    StartAnimationsCurrentTutorialPage();
}

// Called while already on the first page, this still restarts that page's animations.
void UITutorial::FirstTutorialPage() {
    MoveTo(0);
}

void UITutorial::NextTutorialPage() {
    MoveTo(_currentTutorialPageIndex + 1);
}

void UITutorial::PreviousTutorialPage() {
    MoveTo(_currentTutorialPageIndex - 1);
}

void UITutorial::RunPageAnimators(const engine::GameObject& page,
                                  std::span<const std::string_view> kinds,
                                  std::string_view operation) {
    // Gathered once and searched again for each kind, so the run order is that of kinds, not that
    // of the components on the page.
    std::vector<engine::Component*> components;
    page.GetComponentsInChildren<engine::Component>(components, true);
    const std::string op(operation);
    for (std::string_view kind : kinds) {
        const engine::ComponentRegistry::Type* type =
            engine::ComponentRegistry::Find(std::string(kind));
        if (type == nullptr) {
            continue;
        }
        auto entry = type->entryPoints.find(op);
        if (entry == type->entryPoints.end()) {
            continue;
        }
        for (engine::Component* component : components) {
            // Compares registry entries, so a component matches only under its own registered
            // type. The break means that of two components of one kind, the second is not run.
            if (engine::ComponentRegistry::FindFor(*component) == type) {
                entry->second(*component);
                break;
            }
        }
    }
}

void UITutorial::StartAnimationsCurrentTutorialPage() {
    const auto current = static_cast<size_t>(_currentTutorialPageIndex);
    // With no pages the index is 0 and the list size is 0, so this returns before the list is
    // read.
    if (current >= _tutorialPageList.size()) {
        return;
    }
    if (const engine::GameObject* page = _tutorialPageList[current].get()) {
        RunPageAnimators(*page, PageAnimatorKinds, "StartAnimation");
    }
}

void UITutorial::StopAllTutorialPageAnimations() {
    for (const auto& ref : _tutorialPageList) {
        if (const engine::GameObject* page = ref.get()) {
            RunPageAnimators(*page, PageAnimatorKinds, "StopAnimation");
        }
    }
}

// The strings are the names by which fields and entry points are looked up, so renaming one breaks
// whatever refers to it. The page list, the indicator list and the current index are left out
// because SetupTutorial rebuilds them.
template <> void engine::ComponentRegistration<UITutorial>::Describe(TypeBuilder<UITutorial>& b) {
    b.Field("_tutorialEnabled", &UITutorial::_tutorialEnabled)
        .Field("_displayType", &UITutorial::_displayType)
        .Field("_tutorialPageContainer", &UITutorial::_tutorialPageContainer)
        .Field("_tutorialPageIndexContainer", &UITutorial::_tutorialPageIndexContainer)
        .Field("_previousTutorialPageButtonObject", &UITutorial::_previousTutorialPageButtonObject)
        .Field("_nextTutorialPageButtonObject", &UITutorial::_nextTutorialPageButtonObject)
        .Field("_tutorialPageIndexData", &UITutorial::_tutorialPageIndexData)
        .Field("_selectedTutorialPageIndexData", &UITutorial::_selectedTutorialPageIndexData)
        .EntryPoint("DisplayTutorial", &UITutorial::DisplayTutorial)
        .EntryPoint("SetupTutorial", &UITutorial::SetupTutorial)
        .EntryPoint("FirstTutorialPage", &UITutorial::FirstTutorialPage)
        .EntryPoint("NextTutorialPage", &UITutorial::NextTutorialPage)
        .EntryPoint("PreviousTutorialPage", &UITutorial::PreviousTutorialPage)
        .EntryPoint("StartAnimationsCurrentTutorialPage",
                    &UITutorial::StartAnimationsCurrentTutorialPage)
        .EntryPoint("StopAllTutorialPageAnimations", &UITutorial::StopAllTutorialPageAnimations);
}
DEEPSHOT_REGISTER(UITutorial);
