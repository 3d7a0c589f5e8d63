// The attribute table (data/tables/attributes.json): one description for every attribute type.
#pragma once

#include "game/core/Attribute.h"

#include <map>
#include <string>

struct AttributeAsset {
    std::map<Attribute::AttributeType, Attribute> AttributeDictionary;

    // The attribute of that type; null when the table lacks it.
    const Attribute* Find(Attribute::AttributeType type) const;

    // Reads and checks the text of a table file (file names it in messages): every attribute type
    // present. Throws engine::DataError.
    static AttributeAsset Parse(const std::string& text, const std::string& file);
};
