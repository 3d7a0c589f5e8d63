// The age gate's component and the age ranges it asks for (stored by number in the save record).
// Every part that restricts young players asks Instance()->AgeRange().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/core/Singleton.h"

#include <cstdint>

class UIPrivacyController : public engine::Component, public Singleton<UIPrivacyController> {
    DEEPSHOT_REFLECT(UIPrivacyController);

public:
    enum class AgeRangeType : int32_t {
        None, // not answered yet
        YoungerThanThirteen,
        ThirteenToSeventeen,
        EighteenAndOlder,
    };

    // Takes Instance only when it is empty; a later gate neither replaces nor destroys it.
    void Awake() override;
    // Before the first frame: applies the stored settings to the options screen and opens the
    // first screen. Until the date-of-birth form exists, an unanswered gate goes straight on.
    void Start() override;

    // The range in force (None until answered). The date-of-birth form comes with a later task.
    AgeRangeType AgeRange() const;
    // The answer kept in the save record; None without a save controller.
    static AgeRangeType StoredAgeRange();
};

DEEPSHOT_ENUM_NAMES(UIPrivacyController::AgeRangeType,
                    {UIPrivacyController::AgeRangeType::None, "None"},
                    {UIPrivacyController::AgeRangeType::YoungerThanThirteen, "YoungerThanThirteen"},
                    {UIPrivacyController::AgeRangeType::ThirteenToSeventeen, "ThirteenToSeventeen"},
                    {UIPrivacyController::AgeRangeType::EighteenAndOlder, "EighteenAndOlder"});
