// Object paths and screen centres for scripted taps.
#include "game/bot/TapTarget.h"

#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;
using engine::Transform;

// Splits the path at its first slash, so "A/B/C" gives head "A" and rest "B/C", and tries every
// root with the head's name. Without a slash the whole path is the head and the root itself is the
// match.
GameObject* TapTarget::FindByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* inactive = nullptr;
    for (Transform* root : engine::ObjectStore::Roots()) {
        GameObject* go = root->gameObject();
        if (go->name() != head || go->destroyQueued()) {
            continue;
        }
        Transform* found = rest.empty() ? root : root->Find(rest);
        // Several roots may share a name, so a missing child moves the search on to the next root
        // instead of ending it.
        if (found == nullptr) {
            continue;
        }
        if (found->gameObject()->activeInHierarchy()) {
            return found->gameObject();
        }
        // Only the first inactive match is kept, and it is used once no root has given an active
        // one.
        if (inactive == nullptr) {
            inactive = found->gameObject();
        }
    }
    return inactive;
}

std::optional<engine::Vector2> TapTarget::ScreenCentre(const GameObject& object) {
    // Canvas world space is screen pixels with y up, the space the event system tests in.
    if (const engine::RectTransform* rt = object.rectTransform()) {
        // The centre is worked out from the rectangle's own corner, so a pivot away from the
        // middle does not shift the point.
        engine::Rect r = rt->rect();
        engine::Vector3 world =
            rt->TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
        engine::Vector3 screen = engine::Canvas::WorldToScreenPoint(world);
        return engine::Vector2{screen.x, screen.y};
    }
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(object.transform()->position());
    return engine::Vector2{screen.x, screen.y};
}
