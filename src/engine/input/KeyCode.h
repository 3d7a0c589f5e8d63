// The keys the game reads. Escape is the back key (Android's back button maps onto it too);
// a gamepad's buttons and stick arrive as these keys too (SdlInput), so menus and play read one
// set.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

namespace engine {

enum class KeyCode : int32_t {
    None,
    Escape,
    Space,
    LeftArrow,
    RightArrow,
    A,
    D,
    Return,
    UpArrow,
    DownArrow,
    Tab,
    Shift, // either shift key
    Pause  // the Pause key, a gamepad's Start
};

} // namespace engine

DEEPSHOT_ENUM_NAMES(engine::KeyCode, {engine::KeyCode::None, "None"},
                    {engine::KeyCode::Escape, "Escape"}, {engine::KeyCode::Space, "Space"},
                    {engine::KeyCode::LeftArrow, "LeftArrow"},
                    {engine::KeyCode::RightArrow, "RightArrow"}, {engine::KeyCode::A, "A"},
                    {engine::KeyCode::D, "D"}, {engine::KeyCode::Return, "Return"},
                    {engine::KeyCode::UpArrow, "UpArrow"},
                    {engine::KeyCode::DownArrow, "DownArrow"}, {engine::KeyCode::Tab, "Tab"},
                    {engine::KeyCode::Shift, "Shift"}, {engine::KeyCode::Pause, "Pause"});
