// Alive token bookkeeping for Object.
#include "engine/core/Object.h"

namespace engine {

Object::Object() : _alive(std::make_shared<int>(0)) {
}

// A copy is a new object with its own life.
Object::Object(const Object&) : _alive(std::make_shared<int>(0)) {
}

Object::~Object() = default;

} // namespace engine
