// The age gate: the date-of-birth form (portrait and landscape), its checks and corrections, the
// age range it derives and holds for the rest of the program, and the scene set-up by that range.
// Every part that restricts young players asks Instance()->AgeRange().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class UIPrivacyController : public engine::Component, public Singleton<UIPrivacyController> {
    DEEPSHOT_REFLECT(UIPrivacyController);

public:
    enum class AgeRangeType : int32_t {
        None, // not answered yet
        YoungerThanThirteen,
        ThirteenToSeventeen,
        EighteenAndOlder,
    };
    enum class MonthType : int32_t {
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December,
    };

    // One of the two layouts of the form; any member may be null.
    struct Form {
        engine::GameObject* container = nullptr;
        engine::Text* productNameText = nullptr;
        engine::Text* monthText = nullptr;
        engine::Dropdown* monthDropdown = nullptr;
        engine::InputField* dayInputField = nullptr;
        engine::InputField* yearInputField = nullptr;
        engine::Button* submitButton = nullptr;
    };

    static constexpr const char* MonthCaption = "Month";
    static constexpr const char* MonthChosenColor = "1F2428";
    static constexpr int32_t FirstYear = 1900;
    static constexpr const char* PrivacyPolicyPath = "/privacy";

    // Takes Instance only when it is empty (a later gate neither replaces nor destroys it), puts
    // both forms away, mutes the audio and takes the range in force: the stored answer, or the
    // debug range in debug and QA builds.
    void Awake() override;
    // Before the first frame: DisplayPrivacy.
    void Start() override;

    // The range in force (None until answered). It changes only with a new answer, not with the
    // save record: a reset asks again at the next start.
    AgeRangeType AgeRange() const { return _ageRangeType; }
    // The answer kept in the save record; None without a save controller.
    static AgeRangeType StoredAgeRange();

    // Unanswered: the form of the current orientation, submit disabled. Answered: SetupScene,
    // then the first screen.
    void DisplayPrivacy();
    void HidePrivacy();
    // Handlers of the month drop-down and the day and year fields: each corrects its input where
    // needed, then sets both submit buttons.
    void MonthTextOnValidate();
    void DayTextOnValidate();
    void YearTextOnValidate();
    // Handler of the submit buttons: stores the range of the date entered, saves, sets the scene
    // up and opens the first screen. An entry that fails the checks is ignored.
    void SubmitPrivacy();
    // Opens the maker's privacy-policy page ("maker"/"gamesSite" in the settings + "/privacy").
    void KestrunPrivacyPolicyURL();
    // The range that debug and QA builds use; the next gate created takes it.
    static void SetDebugAgeRangeType(AgeRangeType ageRangeType);
    static AgeRangeType DebugAgeRangeType();
    // Applies the range in force: under-13 objects hidden, ads set up, attribution started from
    // 13 on, the player's audio settings and the first music track.
    void SetupScene();

    // The date check: day 1..31 and within the month; February 29 only in years divisible by 4
    // after 1900. A year that is missing or before 1900 does not limit February.
    static bool ValidDay(int month, const std::string& tempDay, const std::string& tempYear);
    // The whole number text stands for (optional sign, then digits, 32 bits); nullopt otherwise.
    static std::optional<int32_t> WholeNumber(std::string_view text);
    // The range of a player born on birth, on the day today: whole years of age, counted from
    // the birthday (February 29 counts from March 1 in other years).
    static AgeRangeType AgeRangeOn(std::chrono::year_month_day birth,
                                   std::chrono::year_month_day today);
    // Today's local date.
    static std::chrono::year_month_day Today();

    // The form of the current orientation (landscape for Landscape, portrait otherwise).
    Form FormInUse() const;
    // Whether the form in use is on screen.
    bool PrivacyDisplayed() const;

private:
    Form PortraitForm() const;
    Form LandscapeForm() const;
    void SetupPrivacy(const Form& form);
    // Both submit buttons follow the entry of the form in use.
    void UpdateSubmitButtons();
    bool EntryIsValid() const;
    void DisplayFirstUI();
    void WriteDay(int32_t day);
    void WriteYear(int32_t year);

    AgeRangeType _ageRangeType = AgeRangeType::None;
    engine::Ref<engine::GameObject> _portraitContainerObject;
    engine::Ref<engine::GameObject> _landscapeContainerObject;
    engine::Ref<engine::Text> _portraitProductNameText;
    engine::Ref<engine::Text> _landscapeProductNameText;
    engine::Ref<engine::Text> _portraitMonthText;
    engine::Ref<engine::Text> _landscapeMonthText;
    engine::Ref<engine::Dropdown> _portraitMonthDropdown;
    engine::Ref<engine::Dropdown> _landscapeMonthDropdown;
    engine::Ref<engine::InputField> _portraitDayInputField;
    engine::Ref<engine::InputField> _landscapeDayInputField;
    engine::Ref<engine::InputField> _portraitYearInputField;
    engine::Ref<engine::InputField> _landscapeYearInputField;
    engine::Ref<engine::Button> _portraitSubmitButton;
    engine::Ref<engine::Button> _landscapeSubmitButton;

    static inline AgeRangeType _debugAgeRangeType = AgeRangeType::EighteenAndOlder;
};

DEEPSHOT_ENUM_NAMES(UIPrivacyController::AgeRangeType,
                    {UIPrivacyController::AgeRangeType::None, "None"},
                    {UIPrivacyController::AgeRangeType::YoungerThanThirteen, "YoungerThanThirteen"},
                    {UIPrivacyController::AgeRangeType::ThirteenToSeventeen, "ThirteenToSeventeen"},
                    {UIPrivacyController::AgeRangeType::EighteenAndOlder, "EighteenAndOlder"});
