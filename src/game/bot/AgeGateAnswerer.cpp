// The age gate answered by taps and typing, one step every few frames.
#include "game/bot/AgeGateAnswerer.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "game/bot/TapTarget.h"
#include "game/privacy/UIPrivacyController.h"

namespace {

constexpr int Finger = 0;
constexpr int32_t SettleFrames = 24; // the form has been drawn and laid out
constexpr int32_t StepFrames = 8;    // a tap is down one frame and up the next; then a margin

} // namespace

bool AgeGateAnswerer::BeforeFrame() {
    const UIPrivacyController* gate = UIPrivacyController::Instance();
    if (gate == nullptr || !gate->PrivacyDisplayed()) {
        _step = Step::OpenMonths;
        _shownFrames = 0;
        return false;
    }
    if (++_shownFrames < SettleFrames || --_wait > 0) {
        return true;
    }
    const UIPrivacyController::Form form = gate->FormInUse();
    const engine::Dropdown* months = form.monthDropdown;
    switch (_step) {
    case Step::OpenMonths:
        if (months != nullptr && Tap(months->gameObject())) {
            Next(Step::PickMonth, StepFrames);
        }
        break;
    case Step::PickMonth:
        if (months == nullptr || !months->IsExpanded() ||
            months->list()->childCount() <= static_cast<size_t>(MonthIndex)) {
            Next(Step::OpenMonths, StepFrames);
        } else if (Tap(months->list()->child(static_cast<size_t>(MonthIndex)))) {
            Next(Step::FocusDay, StepFrames);
        }
        break;
    case Step::FocusDay:
        if (form.dayInputField != nullptr && Tap(form.dayInputField->gameObject())) {
            Next(Step::TypeDay, StepFrames);
        }
        break;
    case Step::TypeDay:
        if (form.dayInputField != nullptr && form.dayInputField->isFocused()) {
            engine::InputScript::TypeText(Day);
            Next(Step::FocusYear, StepFrames);
        } else {
            Next(Step::FocusDay, StepFrames);
        }
        break;
    case Step::FocusYear:
        // The tap also ends the day's edit, which checks it.
        if (form.yearInputField != nullptr && Tap(form.yearInputField->gameObject())) {
            Next(Step::TypeYear, StepFrames);
        }
        break;
    case Step::TypeYear:
        if (form.yearInputField != nullptr && form.yearInputField->isFocused()) {
            engine::InputScript::TypeText(Year);
            Next(Step::Submit, StepFrames);
        } else {
            Next(Step::FocusYear, StepFrames);
        }
        break;
    case Step::Submit:
        // The press ends the year's edit, whose check enables the button before the release.
        if (form.submitButton != nullptr && Tap(form.submitButton->gameObject())) {
            Next(Step::Check, StepFrames);
        }
        break;
    case Step::Check:
        // Still up: something did not take; answer again from the month.
        Next(Step::OpenMonths, StepFrames);
        break;
    }
    return true;
}

bool AgeGateAnswerer::Tap(const engine::GameObject* object) {
    auto point = TapTarget::ScreenCentre(*object);
    if (!point) {
        return false;
    }
    engine::InputScript::Tap(Finger, *point);
    return true;
}

void AgeGateAnswerer::Next(Step step, int32_t waitFrames) {
    _step = step;
    _wait = waitFrames;
}
