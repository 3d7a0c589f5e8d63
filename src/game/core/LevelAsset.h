// The level table (data/tables/levels.json): one Level record for every level type.
#pragma once

#include "game/core/Level.h"

#include <map>
#include <string>

struct LevelAsset {
    std::map<Level::LevelType, Level> LevelDictionary;

    // The record of that type; null when the table lacks it.
    const Level* Find(Level::LevelType type) const;

    // Reads and checks the text of a table file (file names it in messages): every type present, 2
    // to 5 drawable layouts a level, and words to draw every name from. Throws engine::DataError.
    static LevelAsset Parse(const std::string& text, const std::string& file);
};
