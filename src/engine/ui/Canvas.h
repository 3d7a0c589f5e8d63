// Screen-space UI root: lays its RectTransform over the whole screen (scaled by a CanvasScaler
// on the same object) and orders itself against other canvases when the display draws them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine {

class Canvas : public Component {
    DEEPSHOT_REFLECT(Canvas);

public:
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Higher orders draw later (on top); equal orders keep hierarchy order.
    int sortingOrder() const { return _sortingOrder; }
    void set_sortingOrder(int order) { _sortingOrder = order; }
    // Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return _scaleFactor; }
    // Kept for screens that hand the canvas the main camera; overlay drawing does not need it.
    Camera* worldCamera() const { return _worldCamera.get(); }
    void set_worldCamera(Camera* camera) { _worldCamera = camera; }
    // May be null when the object was made without a RectTransform.
    RectTransform* rectTransform() const;
    // False for a canvas nested in another: it draws and lays out as part of that one.
    bool isRootCanvas() const;

    // Fits a root canvas to a screen of that many pixels: size = screen / scale factor,
    // bottom-left corner at world (0, 0), so canvas world space is screen pixels, y up.
    // Then lays out whatever changed (LayoutRebuilder): the renderer calls this right before
    // it draws the canvas.
    void UpdateLayout(int screenWidth, int screenHeight);
    // Lays every root canvas out now, at the display's size, for code that reads laid-out
    // rects before the frame is drawn; next to nothing when nothing changed.
    static void ForceUpdateCanvases();
    // Root canvases that are active and enabled, in drawing order; out is cleared first. Read
    // from the list of live canvases, so the rest of the scene is not walked.
    static void CollectRootCanvases(std::vector<Canvas*>& out);

    // Screen points are pixels from the top-left, y down; canvas world points have y up.
    static Vector3 ScreenToWorldPoint(Vector3 screen);
    static Vector3 WorldToScreenPoint(Vector3 world);

    void Awake() override;
    // Both lay out everything the canvas holds.
    void OnEnable() override;
    // Lays out what changed in a loop that draws nothing (tests), where no renderer would.
    void LateUpdate() override;

private:
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    Ref<Camera> _worldCamera;
};

} // namespace engine
