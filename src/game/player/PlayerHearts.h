// The character's hearts: its health and the row of heart sprites that shows it. A plain member
// of PlayerController, which decides when a hit counts.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

#include <cstdint>
#include <vector>

class PlayerHearts {
public:
    // The scene's heart sprites, left to right, and the health of a fresh run.
    void Setup(std::vector<engine::Ref<engine::SpriteRenderer>> heartSpriteArray,
               int32_t maxHealth);

    // Full health.
    void Reset();
    // One heart less; the health left.
    int32_t LoseHeart();
    // Heart i is filled while i is below the health.
    void Refresh();
    void Show(bool shown);

    int32_t CurrentHealth() const { return _currentHealth; }

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _heartSpriteArray;
    int32_t _maxHealth = 3;

    int32_t _currentHealth = 3;
};
