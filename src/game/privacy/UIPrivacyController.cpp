// The age gate's form handling, the date checks, the range of a date of birth, the scene set-up
// by range, the privacy-policy link and the component's registration.
#include "game/privacy/UIPrivacyController.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunReport.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameController.h"
#include "game/debug/Debug.h"
#include "game/marketing/AdController.h"
#include "game/marketing/AttributionController.h"
#include "game/presentation/AudioController.h"
#include "game/privacy/ObjectDisabledOnUnderAge.h"
#include "game/save/SaveGameController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIOptions.h"
#include "game/util/ColorExtension.h"

#include <charconv>
#include <vector>

namespace {

using MonthType = UIPrivacyController::MonthType;

// Asks for a date of birth, turns it into an age range and sets the game up for that range. Awake
// resets both forms and loads the range; Start then either shows the form or goes straight to
// SetupScene and the first UI. While the form is up, the validate handlers correct the entry and
// switch the submit buttons, and SubmitPrivacy stores the range, sets up the scene and opens the
// first UI. The portrait and landscape forms are twins: reads go through FormInUse, while
// corrections and button states are written to both.
bool HasThirtyDays(int month) {
    const auto m = static_cast<MonthType>(month);
    return m == MonthType::April || m == MonthType::June || m == MonthType::September ||
           m == MonthType::November;
}

// The form's leap-year rule: every fourth year after 1900.
int FebruaryLimit(std::optional<int32_t> year) {
    // A missing year counts as a common one: 2004 gives 29, while 2003 or no year gives 28.
    return year && *year % 4 == 0 && *year != UIPrivacyController::FirstYear ? 29 : 28;
}

int MonthOf(const engine::Dropdown* dropdown) {
    // The dropdown counts from 0 and MonthType from 1, so entry 0 is January, month 1. A missing
    // dropdown gives 0, which is no month.
    return dropdown != nullptr ? dropdown->value() + 1 : 0;
}

const std::string& TextOf(const engine::InputField* field) {
    // Static because the function returns a reference, which must outlive the call when there is
    // no field.
    static const std::string empty;
    return field != nullptr ? field->text() : empty;
}

} // namespace

void UIPrivacyController::Awake() {
    TakeInstanceIfEmpty(this);
    // Both forms are reset, since the orientation decides only later which one is used.
    for (const Form& form : {PortraitForm(), LandscapeForm()}) {
        if (form.container != nullptr) {
            form.container->SetActive(false);
        }
        if (form.monthText != nullptr) {
            form.monthText->set_text(MonthCaption);
        }
        // Nothing is chosen until the player picks, so that January counts as a pick too.
        if (form.monthDropdown != nullptr) {
            form.monthDropdown->ClearSelection();
        }
    }
    if (AudioController* audio = AudioController::Instance()) {
        // Background music starts again in SetupScene, once the range is known.
        audio->StopAudio();
    }
    _ageRangeType = StoredAgeRange();
    if (const GameController* game = GameController::Instance()) {
        const GameController::BuildType build = game->Build();
        if (build == GameController::BuildType::DebugBuild ||
            build == GameController::BuildType::QABuild) {
            // In these builds the debug range replaces the stored one, even when it is None, which
            // makes Start show the form.
            _ageRangeType = _debugAgeRangeType;
        }
    }
    if (Instance() == this) {
        // The callback captures nothing and looks the gate up on each call, so it holds no pointer
        // to this object; without a gate it reports an empty object.
        engine::RunReport::SetProvider("ageGate", [] {
            nlohmann::ordered_json report = nlohmann::ordered_json::object();
            if (const UIPrivacyController* gate = Instance()) {
                report["form"] = gate->PrivacyDisplayed();
                report["ageRange"] = engine::EnumToName(gate->AgeRange());
            }
            return report;
        });
    }
}

void UIPrivacyController::Start() {
    if (Instance() == this) {
        DisplayPrivacy();
    }
}

UIPrivacyController::AgeRangeType UIPrivacyController::StoredAgeRange() {
    SaveGameController* save = SaveGameController::Instance();
    // Without a save controller the range reads as None, the value that means the form still has
    // to be filled in.
    return save != nullptr ? save->SaveGameData().AgeRangeType : AgeRangeType::None;
}

UIPrivacyController::Form UIPrivacyController::PortraitForm() const {
    // The values are matched to Form's fields by position, so this order and the one in
    // LandscapeForm must follow the struct.
    return {_portraitContainerObject.get(), _portraitProductNameText.get(),
            _portraitMonthText.get(),       _portraitMonthDropdown.get(),
            _portraitDayInputField.get(),   _portraitYearInputField.get(),
            _portraitSubmitButton.get()};
}

UIPrivacyController::Form UIPrivacyController::LandscapeForm() const {
    return {_landscapeContainerObject.get(), _landscapeProductNameText.get(),
            _landscapeMonthText.get(),       _landscapeMonthDropdown.get(),
            _landscapeDayInputField.get(),   _landscapeYearInputField.get(),
            _landscapeSubmitButton.get()};
}

UIPrivacyController::Form UIPrivacyController::FormInUse() const {
    // The orientation is read on each call, so after the device turns the other form is the one
    // read. Without a UI controller the portrait form is used.
    const UIController* ui = UIController::Instance();
    return ui != nullptr &&
                   ui->DeviceOrientation() == UIController::DeviceOrientationType::Landscape
               ? LandscapeForm()
               : PortraitForm();
}

bool UIPrivacyController::PrivacyDisplayed() const {
    const engine::GameObject* container = FormInUse().container;
    return container != nullptr && container->activeInHierarchy();
}

void UIPrivacyController::DisplayPrivacy() {
    if (_ageRangeType == AgeRangeType::None) {
        const Form form = FormInUse();
        if (form.container != nullptr) {
            form.container->SetActive(true);
        }
        SetupPrivacy(form);
        // Leaves before SetupScene, so ads, attribution and music wait until SubmitPrivacy has a
        // range.
        return;
    }
    SetupScene();
    DisplayFirstUI();
}

void UIPrivacyController::SetupPrivacy(const Form& form) {
    _ageRangeType = AgeRangeType::None;
    if (form.productNameText != nullptr) {
        form.productNameText->set_text(engine::Application::productName());
    }
    if (form.submitButton != nullptr) {
        // Stays off until UpdateSubmitButtons finds a valid entry.
        form.submitButton->set_interactable(false);
    }
}

void UIPrivacyController::HidePrivacy() {
    // Both containers are hidden, because the device may have turned since the form was shown.
    for (engine::GameObject* container :
         {_portraitContainerObject.get(), _landscapeContainerObject.get()}) {
        if (container != nullptr) {
            container->SetActive(false);
        }
    }
}

void UIPrivacyController::DisplayFirstUI() {
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    if (ui->FirstUI() == UIController::FirstUIType::Game) {
        ui->DisplayUIGame();
    } else {
        ui->DisplayUIMainMenu();
    }
}

std::optional<int32_t> UIPrivacyController::WholeNumber(std::string_view text) {
    // from_chars does not accept a leading plus, so it is removed first. The check for a minus
    // after it keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    // The whole text has to be used up: "12a" stops early and a number too large for 32 bits
    // reports an error, and both give no value.
    if (text.empty() || ec != std::errc{} || end != last) {
        return std::nullopt;
    }
    return value;
}

bool UIPrivacyController::ValidDay(int month, const std::string& tempDay,
                                   const std::string& tempYear) {
    const std::optional<int32_t> day = WholeNumber(tempDay);
    if (!day || *day < 1 || *day > 31) {
        return false;
    }
    if (HasThirtyDays(month) && *day > 30) {
        return false;
    }
    const std::optional<int32_t> year = WholeNumber(tempYear);
    // Without a usable year the February limit cannot be judged, so the day passes here.
    // EntryIsValid still rejects a year that is not a number, and its calendar check rejects a day
    // such as 30 February.
    if (!year || *year < FirstYear) {
        return true;
    }
    return month != static_cast<int>(MonthType::February) || *day <= FebruaryLimit(year);
}

std::chrono::year_month_day UIPrivacyController::Today() {
    // The integer division drops the time of day and leaves whole days since 1 January 1970, which
    // is what sys_days counts: 172800 seconds gives day 2, 3 January 1970.
    return std::chrono::year_month_day{
        std::chrono::sys_days{std::chrono::days{AdController::LocalNow() / 86400}}};
}

UIPrivacyController::AgeRangeType
UIPrivacyController::AgeRangeOn(std::chrono::year_month_day birth,
                                std::chrono::year_month_day today) {
    int age = static_cast<int>(today.year()) - static_cast<int>(birth.year());
    // The year difference is one too high until the birthday has come. Born on 15 June 2010, a
    // player on 14 June 2023 gets 13 - 1 = 12 and is YoungerThanThirteen; a day later the age is
    // 13.
    if (today.month() < birth.month() ||
        (today.month() == birth.month() && today.day() < birth.day())) {
        --age;
    }
    if (age <= 12) {
        return AgeRangeType::YoungerThanThirteen;
    }
    return age <= 17 ? AgeRangeType::ThirteenToSeventeen : AgeRangeType::EighteenAndOlder;
}

bool UIPrivacyController::EntryIsValid() const {
    const Form form = FormInUse();
    // An unchanged caption means that no month has been picked.
    if (form.monthText == nullptr || form.monthText->text() == MonthCaption) {
        return false;
    }
    const int month = MonthOf(form.monthDropdown);
    const std::string& day = TextOf(form.dayInputField);
    const std::string& year = TextOf(form.yearInputField);
    if (day.empty() || year.empty() || !ValidDay(month, day, year)) {
        return false;
    }
    // A year that is not a whole number cannot make a date, and nobody is born after today.
    const std::optional<int32_t> y = WholeNumber(year);
    if (!y) {
        return false;
    }
    // ValidDay has passed by now, so the day holds a value from 1 to 31 and the fallback of 0 is
    // not reached.
    const std::chrono::year_month_day birth{
        std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(month)},
        std::chrono::day{static_cast<unsigned>(WholeNumber(day).value_or(0))}};
    // ok() rejects dates the calendar lacks, and it comes first so that only a real date is
    // converted and compared. A birth date of today is accepted.
    return birth.ok() && std::chrono::sys_days{birth} <= std::chrono::sys_days{Today()};
}

void UIPrivacyController::UpdateSubmitButtons() {
    const bool valid = EntryIsValid();
    // Both buttons get the result, so the state still fits after the device turns.
    for (engine::Button* submit : {_portraitSubmitButton.get(), _landscapeSubmitButton.get()}) {
        if (submit != nullptr) {
            submit->set_interactable(valid);
        }
    }
}

void UIPrivacyController::MonthTextOnValidate() {
    // The caption takes the chosen colour in both forms, whichever one was used.
    const engine::Color color = ColorExtension::HexToColor(MonthChosenColor);
    for (engine::Text* caption : {_portraitMonthText.get(), _landscapeMonthText.get()}) {
        if (caption != nullptr) {
            caption->set_color(color);
        }
    }
    UpdateSubmitButtons();
}

void UIPrivacyController::WriteDay(int32_t day) {
    const std::string text = std::to_string(day);
    for (engine::InputField* field :
         {_portraitDayInputField.get(), _landscapeDayInputField.get()}) {
        if (field != nullptr) {
            // Written without notifying, so that a correction does not set off the field's own
            // change handling again.
            field->SetTextWithoutNotify(text);
        }
    }
}

void UIPrivacyController::WriteYear(int32_t year) {
    const std::string text = std::to_string(year);
    for (engine::InputField* field :
         {_portraitYearInputField.get(), _landscapeYearInputField.get()}) {
        if (field != nullptr) {
            field->SetTextWithoutNotify(text);
        }
    }
}

void UIPrivacyController::DayTextOnValidate() {
    const Form form = FormInUse();
    // Text that is not a whole number is left as typed; it only keeps the submit buttons off.
    if (const std::optional<int32_t> day = WholeNumber(TextOf(form.dayInputField))) {
        const int month = MonthOf(form.monthDropdown);
        int32_t corrected = *day;
        // The first match wins, so the month's own limit is tested before the general 31. A day of
        // 40 becomes 30 in April and 31 in May; in February it becomes 29 with the year 2004 and
        // 28 with 2003 or no year.
        if (*day <= 0) {
            corrected = 1;
        } else if (month == static_cast<int>(MonthType::February) && *day >= 29) {
            corrected = FebruaryLimit(WholeNumber(TextOf(form.yearInputField)));
        } else if (HasThirtyDays(month) && *day >= 31) {
            corrected = 30;
        } else if (*day >= 32) {
            corrected = 31;
        }
        if (corrected != *day) {
            WriteDay(corrected);
        }
    }
    UpdateSubmitButtons();
}

void UIPrivacyController::YearTextOnValidate() {
    const Form form = FormInUse();
    if (const std::optional<int32_t> year = WholeNumber(TextOf(form.yearInputField))) {
        const int32_t currentYear = static_cast<int32_t>(Today().year());
        // Clamps the year to the span from FirstYear to the current year. The day is not corrected
        // here: 29 February with the year changed to 2003 stays in the field and turns the submit
        // buttons off.
        const int32_t corrected = *year < FirstYear     ? FirstYear
                                  : *year > currentYear ? currentYear
                                                        : *year;
        if (corrected != *year) {
            WriteYear(corrected);
        }
    }
    UpdateSubmitButtons();
}

void UIPrivacyController::SubmitPrivacy() {
    // Checked again here because the dereferences below rely on it: a valid entry guarantees that
    // the day and the year both parse.
    if (!EntryIsValid()) {
        return;
    }
    const Form form = FormInUse();
    const std::chrono::year_month_day birth{
        std::chrono::year{*WholeNumber(TextOf(form.yearInputField))},
        std::chrono::month{static_cast<unsigned>(MonthOf(form.monthDropdown))},
        std::chrono::day{static_cast<unsigned>(*WholeNumber(TextOf(form.dayInputField)))}};
    // The range has to be in place before SetupScene, which branches on it.
    _ageRangeType = AgeRangeOn(birth, Today());
    // Without a save controller the range is kept only in this object.
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().AgeRangeType = _ageRangeType;
        save->SaveGame();
    }
    SetupScene();
    HidePrivacy();
    DisplayFirstUI();
}

void UIPrivacyController::KestrunPrivacyPolicyURL() {
    const std::string site = engine::Settings::GetString("maker", "gamesSite");
    if (site.empty()) {
        // An empty setting ends the call, since the path alone would not make an address.
        Debug::LogWarning("The maker's games site is not set in the settings...");
        return;
    }
    if (!engine::Application::OpenURL(site + PrivacyPolicyPath)) {
        Debug::LogWarning("The privacy policy address is not one the game opens...");
    }
}

// Awake is where this value is applied, so setting it afterwards does not change the range of a
// gate that is already awake.
void UIPrivacyController::SetDebugAgeRangeType(AgeRangeType ageRangeType) {
    _debugAgeRangeType = ageRangeType;
}

UIPrivacyController::AgeRangeType UIPrivacyController::DebugAgeRangeType() {
    return _debugAgeRangeType;
}

void UIPrivacyController::SetupScene() {
    AdController* ads = AdController::Instance();
    if (_ageRangeType == AgeRangeType::YoungerThanThirteen) {
        // The components are collected from all roots before the first is applied, so no object
        // changes its active state during the walk.
        std::vector<ObjectDisabledOnUnderAge*> hidden;
        for (engine::Transform* root : engine::ObjectStore::Roots()) {
            root->gameObject()->GetComponentsInChildren<ObjectDisabledOnUnderAge>(hidden);
        }
        for (ObjectDisabledOnUnderAge* object : hidden) {
            // Called directly because a component whose Start ran while the range was still None
            // left its object active.
            object->DisabledOnUnderAge();
        }
        if (ads != nullptr) {
            ads->SetupAdmob();
            ads->CustomBannerPrivacyCheck();
        }
    } else {
        if (ads != nullptr) {
            ads->SetupAdmob();
            ads->CustomBannerPrivacyCheck();
        }
        // Attribution is set up in this branch alone, so it does not run for players under 13,
        // while the two ad calls are made in both branches.
        if (AttributionController* attribution = AttributionController::Instance()) {
            attribution->Setup();
        }
    }
    if (UIController* ui = UIController::Instance()) {
        // The cast gives null when the options UI is missing or of another type, and the refresh
        // is then skipped.
        if (auto* options = dynamic_cast<UIOptions*>(ui->UIOptions())) {
            options->UpdateGameUI();
        }
    }
    if (AudioController* audio = AudioController::Instance()) {
        // Stopped first so that the opening track does not play over music already running.
        audio->StopAllBackgroundMusic();
        audio->PlayBackgroundMusic(audio->FirstBackgroundMusicToPlay());
    }
}

template <>
void engine::ComponentRegistration<UIPrivacyController>::Describe(
    TypeBuilder<UIPrivacyController>& b) {
    // The strings are names of their own, so renaming a member in C++ leaves its registered name
    // unchanged. The debug range is not among the fields.
    b.Field("_portraitContainerObject", &UIPrivacyController::_portraitContainerObject)
        .Field("_landscapeContainerObject", &UIPrivacyController::_landscapeContainerObject)
        .Field("_portraitProductNameText", &UIPrivacyController::_portraitProductNameText)
        .Field("_landscapeProductNameText", &UIPrivacyController::_landscapeProductNameText)
        .Field("_portraitMonthText", &UIPrivacyController::_portraitMonthText)
        .Field("_landscapeMonthText", &UIPrivacyController::_landscapeMonthText)
        .Field("_portraitMonthDropdown", &UIPrivacyController::_portraitMonthDropdown)
        .Field("_landscapeMonthDropdown", &UIPrivacyController::_landscapeMonthDropdown)
        .Field("_portraitDayInputField", &UIPrivacyController::_portraitDayInputField)
        .Field("_landscapeDayInputField", &UIPrivacyController::_landscapeDayInputField)
        .Field("_portraitYearInputField", &UIPrivacyController::_portraitYearInputField)
        .Field("_landscapeYearInputField", &UIPrivacyController::_landscapeYearInputField)
        .Field("_portraitSubmitButton", &UIPrivacyController::_portraitSubmitButton)
        .Field("_landscapeSubmitButton", &UIPrivacyController::_landscapeSubmitButton)
        .EntryPoint("MonthTextOnValidate", &UIPrivacyController::MonthTextOnValidate)
        .EntryPoint("DayTextOnValidate", &UIPrivacyController::DayTextOnValidate)
        .EntryPoint("YearTextOnValidate", &UIPrivacyController::YearTextOnValidate)
        .EntryPoint("SubmitPrivacy", &UIPrivacyController::SubmitPrivacy)
        .EntryPoint("KestrunPrivacyPolicyURL", &UIPrivacyController::KestrunPrivacyPolicyURL);
}
DEEPSHOT_REGISTER(UIPrivacyController);
