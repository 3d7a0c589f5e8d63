// Copies of 2D vectors with components replaced or added.
#include "game/util/Vector2Extension.h"

engine::Vector3 Vector2Extension::ToVector3(engine::Vector2 v) {
    return {v.x, v.y, 0.0f};
}

engine::Vector2 Vector2Extension::NewX(engine::Vector2 v, float x) {
    return {x, v.y};
}

engine::Vector2 Vector2Extension::NewY(engine::Vector2 v, float y) {
    return {v.x, y};
}
