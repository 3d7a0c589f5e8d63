// The pager's page positions, its glide, the flick rule at the end of a drag and the arrows.
#include "game/progression/UISnapScroll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/debug/Debug.h"
#include "game/presentation/AudioController.h"

#include <algorithm>
#include <cmath>

// Moves the content of a scroll view so that it comes to rest on whole pages. SetPagePositions
// lays the pages out and stores, for each one, the content position that centres it; the other
// movements look their target up in that list. LerpToPage only sets the target and the current
// page, and Update then carries the content there frame by frame. A drag cancels the glide and its
// end picks a new target, while ShowPage jumps at once. Page changes are followed by
// ButtonPageCheck so that the arrows match the current page.
void UISnapScroll::Awake() {
    _scroll = GetComponent<engine::ScrollRect>();
    _viewRect = gameObject()->rectTransform();
    engine::ScrollRect* scroll = _scroll.get();
    _containerRect = scroll != nullptr ? scroll->content() : nullptr;
    if (engine::RectTransform* content = _containerRect.get()) {
        _pageCount = static_cast<int32_t>(content->children().size());
    }
    // The direction must be settled before SetPagePositions, which lays the pages out along it.
    // The last branch also covers a scroll view with neither direction on, or no scroll view at
    // all.
    if (scroll != nullptr && scroll->horizontal() && !scroll->vertical()) {
        _horizontal = true;
    } else if (scroll != nullptr && scroll->vertical() && !scroll->horizontal()) {
        _horizontal = false;
    } else {
        Debug::LogWarning(BothDirectionsLog);
        _horizontal = true;
    }
    _lerp = false;
    // Positions come first because LerpToPage does nothing while the list is empty. The start page
    // is clamped there, and it is reached by a glide.
    SetPagePositions();
    LerpToPage(_startPage);
    ButtonPageCheck();
}

void UISnapScroll::Update() {
    if (!_lerp) {
        return;
    }
    engine::RectTransform* content = _containerRect.get();
    if (content == nullptr) {
        _lerp = false;
        return;
    }
    // Each frame covers a share of the distance left, so the glide slows as it nears the page. At
    // rate 25 a frame of 0.016 s covers 0.4 of it; from 0.04 s up the cap of 1 lands on the page
    // without overshooting.
    const float t = std::min(_decelerationRate * engine::Time::deltaTime(), 1.0f);
    const engine::Vector2 from = content->anchoredPosition();
    const engine::Vector2 at = from + (_lerpTo - from) * t;
    content->set_anchoredPosition(at);
    const engine::Vector2 left = _lerpTo - at;
    // Shrinking by a share would approach the page without quite reaching it, so within half a
    // unit (0.5 squared is 0.25) the content is put exactly on it and the glide ends.
    if (left.x * left.x + left.y * left.y < ArrivalDistanceSquared) {
        content->set_anchoredPosition(_lerpTo);
        _lerp = false;
        if (engine::ScrollRect* scroll = _scroll.get()) {
            // Leftover scroll movement must not carry the content off the page it has just
            // reached.
            scroll->StopMovement();
        }
    }
}

// May be run again to rebuild the layout, but _pageCount is counted once in Awake, so the content
// must still have at least that many children.
void UISnapScroll::SetPagePositions() {
    engine::RectTransform* view = _viewRect.get();
    engine::RectTransform* content = _containerRect.get();
    _pagePositionList.clear();
    if (view == nullptr || content == nullptr) {
        return;
    }
    const engine::Rect rect = view->rect();
    // The view side is cut to a whole number, and page size, content length and flick limit are
    // all built from it.
    const int32_t a = static_cast<int32_t>(_horizontal ? rect.width : rect.height);
    const int32_t n = _pageCount;
    _fastSwipeThresholdMaxLimit = a;
    const int32_t length = n * a;
    if (_horizontal) {
        content->set_sizeDelta({static_cast<float>(length), 0.0f});
        content->set_anchoredPosition({static_cast<float>(length / 2), 0.0f});
    } else {
        content->set_sizeDelta({0.0f, static_cast<float>(length)});
        content->set_anchoredPosition({0.0f, static_cast<float>(length / 2)});
    }
    _pagePositionList.reserve(static_cast<size_t>(n));
    const auto& pages = content->children();
    for (int32_t i = 0; i < n; ++i) {
        engine::Vector2 place;
        if (_horizontal) {
            // With a view 800 wide and three pages the length is 2400, so the pages sit at 400 -
            // 1200 + i * 800: -800, 0 and 800.
            place = {static_cast<float>(a / 2 - length / 2 + i * a), 0.0f};
        } else {
            // Vertical pages run downward from the top: a view 600 high with three pages gives
            // 600, 0 and -600.
            place = {0.0f, static_cast<float>(length / 2 - a / 2 - i * a)};
        }
        if (engine::RectTransform* page =
                pages[static_cast<size_t>(i)]->gameObject()->rectTransform()) {
            page->set_anchoredPosition(place);
        }
        // The content moves opposite to the page it has to centre: the page at -800 needs the
        // content at 800. The entry is added even when the page has no rect, so list index and
        // page index stay equal.
        _pagePositionList.push_back({-place.x, -place.y});
    }
}

// The empty check also protects the clamp, whose upper bound would be -1 with no pages. The
// current page changes now, not on arrival, so a second NextPage during a glide goes one page
// further.
void UISnapScroll::LerpToPage(int32_t index) {
    if (_pagePositionList.empty()) {
        return;
    }
    index = std::clamp(index, 0, _pageCount - 1);
    _lerpTo = _pagePositionList[static_cast<size_t>(index)];
    _lerp = true;
    _currentPage = index;
}

// Stops a running glide so that Update does not pull the content against the drag.
void UISnapScroll::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
    _dragging = false;
    _lerp = false;
}

void UISnapScroll::OnDrag(engine::PointerEventData& /*eventData*/) {
    if (_dragging) {
        return;
    }
    // Only the first move of a drag records the time and position that OnEndDrag measures from.
    _dragging = true;
    _timeStamp = engine::Time::realtimeSinceStartup();
    if (engine::RectTransform* content = _containerRect.get()) {
        _startPosition = content->anchoredPosition();
    }
}

void UISnapScroll::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    const engine::RectTransform* content = _containerRect.get();
    const engine::Vector2 at = content != nullptr ? content->anchoredPosition() : _startPosition;
    // Positive: toward the next page.
    const float d = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    const float held = engine::Time::realtimeSinceStartup() - _timeStamp;
    const float length = std::fabs(d);
    // All bounds are strict. With the default tuning and a view 800 wide, 100 units in 0.3 s turn
    // one page, while 2 units, 900 units or a drag held for 20 s go to the nearest page.
    if (held < _fastSwipeThresholdTime &&
        static_cast<float>(_fastSwipeThresholdDistance) < length &&
        length < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (d > 0.0f) {
            NextPage();
        } else {
            PreviousPage();
        }
    } else {
        // Settling on the nearest page makes no click, unlike the flick branch, whose calls play
        // it.
        LerpToPage(GetNearestPage());
        ButtonPageCheck();
    }
    _dragging = false;
}

// Squared distances are enough for comparing. With positions 800, 0 and -800 and the content at
// 300 they are 250000, 90000 and 1210000, so page 1 wins.
int32_t UISnapScroll::GetNearestPage() const {
    const engine::RectTransform* content = _containerRect.get();
    if (_pagePositionList.empty() || content == nullptr) {
        return _currentPage;
    }
    const engine::Vector2 at = content->anchoredPosition();
    int32_t nearest = _currentPage;
    float best = 0.0f;
    for (size_t i = 0; i < _pagePositionList.size(); ++i) {
        const engine::Vector2 d = _pagePositionList[i] - at;
        const float distance = d.x * d.x + d.y * d.y;
        if (i == 0 || distance < best) {
            best = distance;
            nearest = static_cast<int32_t>(i);
        }
    }
    return nearest;
}

void UISnapScroll::NextPage() {
    ClickSound();
    LerpToPage(_currentPage + 1);
    ButtonPageCheck();
}

void UISnapScroll::PreviousPage() {
    ClickSound();
    LerpToPage(_currentPage - 1);
    ButtonPageCheck();
}

void UISnapScroll::SetPage(int32_t index) {
    ClickSound();
    LerpToPage(index);
    ButtonPageCheck();
}

void UISnapScroll::SetPageNoAnimation(int32_t index) {
    ClickSound();
    ShowPage(index);
}

void UISnapScroll::ShowPage(int32_t index) {
    // Unlike LerpToPage this rejects a bad index rather than clamping it, and leaves page and
    // content unchanged.
    if (index < 0 || index >= static_cast<int32_t>(_pagePositionList.size())) {
        Debug::LogWarning("There is no such page to show...");
        return;
    }
    _currentPage = index;
    if (engine::RectTransform* content = _containerRect.get()) {
        content->set_anchoredPosition(_pagePositionList[static_cast<size_t>(index)]);
    }
    // A glide left running would pull the content back toward its old target on the next Update.
    _lerp = false;
    if (engine::ScrollRect* scroll = _scroll.get()) {
        scroll->StopMovement();
    }
    ButtonPageCheck();
}

void UISnapScroll::FirstPage() {
    LerpToPage(0);
    ButtonPageCheck();
}

void UISnapScroll::LastPage() {
    // One past the last index on purpose: the clamp in LerpToPage turns 5 into 4 when there are
    // five pages.
    LerpToPage(_pageCount);
    ButtonPageCheck();
}

// With either arrow missing nothing is changed. A single page is both first and last, so both
// arrows switch off.
void UISnapScroll::ButtonPageCheck() {
    engine::Button* previous = _previousPageButton.get();
    engine::Button* next = _nextPageButton.get();
    if (previous == nullptr || next == nullptr) {
        return;
    }
    const bool previousOn = !OnFirstPage();
    previous->set_interactable(previousOn);
    engine::Image* previousImage = _previousPageButtonChildImage.get();
    if (previousImage == nullptr) {
        return;
    }
    SetAlpha(previousImage, previousOn ? 1.0f : _childFadeAmount);
    const bool nextOn = !OnLastPage();
    next->set_interactable(nextOn);
    engine::Image* nextImage = _nextPageButtonChildImage.get();
    if (nextImage == nullptr) {
        return;
    }
    SetAlpha(nextImage, nextOn ? 1.0f : _childFadeAmount);
}

void UISnapScroll::ClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

// Reads the colour back first so that only the alpha changes and the tint stays.
void UISnapScroll::SetAlpha(engine::Image* image, float alpha) {
    engine::Color color = image->color();
    color.a = alpha;
    image->set_color(color);
}

template <>
void engine::ComponentRegistration<UISnapScroll>::Describe(TypeBuilder<UISnapScroll>& b) {
    b.Field("_startPage", &UISnapScroll::_startPage)
        .Field("_fastSwipeThresholdTime", &UISnapScroll::_fastSwipeThresholdTime)
        .Field("_fastSwipeThresholdDistance", &UISnapScroll::_fastSwipeThresholdDistance)
        .Field("_decelerationRate", &UISnapScroll::_decelerationRate)
        .Field("_previousPageButton", &UISnapScroll::_previousPageButton)
        .Field("_nextPageButton", &UISnapScroll::_nextPageButton)
        .Field("_previousPageButtonChildImage", &UISnapScroll::_previousPageButtonChildImage)
        .Field("_nextPageButtonChildImage", &UISnapScroll::_nextPageButtonChildImage)
        .Field("_childFadeAmount", &UISnapScroll::_childFadeAmount)
        .EntryPoint("NextPage", &UISnapScroll::NextPage)
        .EntryPoint("PreviousPage", &UISnapScroll::PreviousPage)
        .EntryPoint("FirstPage", &UISnapScroll::FirstPage)
        .EntryPoint("LastPage", &UISnapScroll::LastPage);
}
DEEPSHOT_REGISTER(UISnapScroll);
