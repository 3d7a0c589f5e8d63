// The age ranges the age gate asks for, stored by number in the save record.
// Only the enumeration lives here yet; the age gate's component comes with the age gate.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

class UIPrivacyController {
public:
    enum class AgeRangeType : int32_t {
        None, // not answered yet
        YoungerThanThirteen,
        ThirteenToSeventeen,
        EighteenAndOlder,
    };
};

DEEPSHOT_ENUM_NAMES(UIPrivacyController::AgeRangeType,
                    {UIPrivacyController::AgeRangeType::None, "None"},
                    {UIPrivacyController::AgeRangeType::YoungerThanThirteen, "YoungerThanThirteen"},
                    {UIPrivacyController::AgeRangeType::ThirteenToSeventeen, "ThirteenToSeventeen"},
                    {UIPrivacyController::AgeRangeType::EighteenAndOlder, "EighteenAndOlder"});
