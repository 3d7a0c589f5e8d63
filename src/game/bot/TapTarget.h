// Where a player would touch a scene object: its object path resolved from the scene roots, and
// the screen point at the centre of its rectangle (UI) or of its position (world, main camera).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string_view>

class TapTarget {
public:
    // "Root/Child/..." from the scene roots; the first root whose path resolves wins, active
    // ones before inactive ones. nullptr when nothing matches.
    static engine::GameObject* FindByPath(std::string_view path);
    // Screen pixels (top-left, y down) of the object's centre; nullopt for a world object when
    // there is no main camera.
    static std::optional<engine::Vector2> ScreenCentre(const engine::GameObject& object);
};
