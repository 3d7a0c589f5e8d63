// Health and the heart sprites that show it.
#include "game/player/PlayerHearts.h"

#include "game/core/AssetController.h"

#include <utility>

// Stores the scene's values only. The current health stays as it was until Reset copies the new
// maximum into it.
void PlayerHearts::Setup(std::vector<engine::Ref<engine::SpriteRenderer>> heartSpriteArray,
                         int32_t maxHealth) {
    _heartSpriteArray = std::move(heartSpriteArray);
    _maxHealth = maxHealth;
}

void PlayerHearts::Reset() {
    _currentHealth = _maxHealth;
}

// The sprites do not follow until Refresh is called, and there is no floor at zero: the caller has
// to act on the returned value.
int32_t PlayerHearts::LoseHeart() {
    return --_currentHealth;
}

void PlayerHearts::Refresh() {
    const AssetController* assets = AssetController::Instance();
    if (assets == nullptr) {
        return;
    }
    const SpriteAsset& sprites = assets->SpriteAsset();
    for (size_t i = 0; i < _heartSpriteArray.size(); ++i) {
        if (engine::SpriteRenderer* heart = _heartSpriteArray[i].get()) {
            // Health 2 with three hearts fills 0 and 1 and empties 2. The index is cast to signed
            // so that a health below zero fills none.
            const bool filled = static_cast<int32_t>(i) < _currentHealth;
            heart->set_sprite(filled ? sprites.HeartFilled : sprites.HeartEmpty);
        }
    }
}

void PlayerHearts::Show(bool shown) {
    for (const auto& heart : _heartSpriteArray) {
        if (engine::SpriteRenderer* h = heart.get()) {
            h->gameObject()->SetActive(shown);
        }
    }
}
