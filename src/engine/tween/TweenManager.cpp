// Placeholder until the tween engine lands.
#include "engine/tween/TweenManager.h"

namespace engine {
void TweenManager::Update() {
}
size_t TweenManager::ActiveCount() {
    return 0;
}
void TweenManager::Reset() {
}
} // namespace engine
