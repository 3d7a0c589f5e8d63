// A record of the attribute table: the description of a kind of level attribute.
// Plain data, read-only once loaded.
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string>

struct Attribute {
    enum class AttributeType : int32_t { BasicAttribute, ComplexAttribute };

    std::string Description;
};

DEEPSHOT_ENUM_NAMES(Attribute::AttributeType,
                    {Attribute::AttributeType::BasicAttribute, "BasicAttribute"},
                    {Attribute::AttributeType::ComplexAttribute, "ComplexAttribute"});
