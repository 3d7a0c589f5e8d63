// A pager over a scroll view: one page per child of the view's content, each one view wide (or
// high). After a drag the content glides to a whole page: a quick short flick turns exactly one
// page, a slow or long drag settles on the nearest. Optional arrow buttons grey out at the ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <cstdint>
#include <vector>

class UISnapScroll : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
    DEEPSHOT_REFLECT(UISnapScroll);

public:
    static constexpr const char* BothDirectionsLog =
        "Do not set both horizontal and vertical direction, choose only one. Defaulting to "
        "horizontal.";
    // Squared canvas units under which a glide snaps onto its page.
    static constexpr float ArrivalDistanceSquared = 0.25f;

    // Scroll view, direction, page positions, then the start page and the arrows.
    void Awake() override;
    // The glide toward _lerpTo, while one runs.
    void Update() override;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The page shown, or being glided to.
    int32_t CurrentPage() const { return _currentPage; }
    int32_t PageCount() const { return _pageCount; }
    bool Gliding() const { return _lerp; }
    // Click, then a glide to index (clamped).
    void SetPage(int32_t index);
    // Click, then the content at page index at once; index must be a page.
    void SetPageNoAnimation(int32_t index);
    // The content at page index at once, without a sound; an index off the pages does nothing.
    void ShowPage(int32_t index);
    // Click, then a glide one page on or back (clamped: at an end it glides back to the same).
    void NextPage();
    void PreviousPage();
    void FirstPage();
    void LastPage();
    bool OnFirstPage() const { return _currentPage == 0; }
    bool OnLastPage() const { return _currentPage + 1 == _pageCount; }
    // Each arrow interactable unless at its end; its image at full alpha or faded.
    void ButtonPageCheck();
    // Content size and each page's place from the view size (whole canvas units).
    void SetPagePositions();
    void LerpToPage(int32_t index);
    // The page whose position is nearest the content's; the lower index on a tie.
    int32_t GetNearestPage() const;
    // Content position (canvas units) that centres page index.
    engine::Vector2 PagePosition(int32_t index) const { return _pagePositionList[index]; }

private:
    static void ClickSound();
    static void SetAlpha(engine::Image* image, float alpha);

    // Tuning.
    int32_t _startPage = 0;
    float _fastSwipeThresholdTime = 20.0f; // seconds of real time
    int32_t _fastSwipeThresholdDistance = 3;
    float _decelerationRate = 25.0f;
    engine::Ref<engine::Button> _previousPageButton;
    engine::Ref<engine::Button> _nextPageButton;
    engine::Ref<engine::Image> _previousPageButtonChildImage;
    engine::Ref<engine::Image> _nextPageButtonChildImage;
    float _childFadeAmount = 0.6f;

    // Found at creation.
    engine::Ref<engine::ScrollRect> _scroll;
    engine::Ref<engine::RectTransform> _viewRect;
    engine::Ref<engine::RectTransform> _containerRect;
    bool _horizontal = true;
    int32_t _pageCount = 0;
    int32_t _currentPage = 0;
    int32_t _fastSwipeThresholdMaxLimit = 0;

    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositionList;
    bool _dragging = false;
    float _timeStamp = 0.0f;
    engine::Vector2 _startPosition;
};
