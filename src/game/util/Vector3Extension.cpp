// Copies of 3D vectors with components replaced or dropped.
#include "game/util/Vector3Extension.h"

// Drops z for good; converting back with Vector2Extension::ToVector3 gives z = 0.
engine::Vector2 Vector3Extension::ToVector2(engine::Vector3 v) {
    return {v.x, v.y};
}

// The vector arrives by value, so the caller's own stays unchanged and the result must be
// assigned.
engine::Vector3 Vector3Extension::NewX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}

engine::Vector3 Vector3Extension::NewY(engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}

engine::Vector3 Vector3Extension::NewZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}

engine::Vector3 Vector3Extension::NewXY(engine::Vector3 v, float x, float y) {
    return {x, y, v.z};
}

// Keeps y: (1, 2, 3) with 7 and 9 gives (7, 2, 9).
engine::Vector3 Vector3Extension::NewXZ(engine::Vector3 v, float x, float z) {
    return {x, v.y, z};
}

engine::Vector3 Vector3Extension::NewYZ(engine::Vector3 v, float y, float z) {
    return {v.x, y, z};
}
