// A jump button of the shop: shows a gun's picture and turns the pager straight to its page.
// Its sibling index is the page it opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

#include <cstdint>

class UISnapScroll;

class ShopButton : public engine::Component {
    DEEPSHOT_REFLECT(ShopButton);

public:
    // Its own background image and its sibling index.
    void Awake() override;
    // The gun picture of its page, unselected.
    void Start() override;

    // Click, then the pager at page _index at once.
    void GoToPageByIndex();
    // Background in the currency colour when selected, else the button colour.
    void SetButtonAsSelected(bool isSelected);

    int32_t Index() const { return _index; }

private:
    engine::Ref<UISnapScroll> _uiSnapScroll;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::Image> _buttonBackingImage;
    int32_t _index = 0;
};
