// One button of an options volume row: which channel its row sets and its step in the row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <cstdint>

class ButtonSlider : public engine::Component {
    DEEPSHOT_REFLECT(ButtonSlider);

public:
    enum class ButtonSliderType : int32_t { Music, SFX };

    // The step is the button's position among its siblings (the row), 0 for the first.
    void Awake() override;
    // Bound to the button's click: sets its channel to this step on the options screen.
    void ChangeVolumeByChildIndex();

    int32_t Index() const { return _index; }

private:
    ButtonSliderType _sliderType = ButtonSliderType::Music;
    int32_t _index = 0;
};

DEEPSHOT_ENUM_NAMES(ButtonSlider::ButtonSliderType,
                    {ButtonSlider::ButtonSliderType::Music, "Music"},
                    {ButtonSlider::ButtonSliderType::SFX, "SFX"});
