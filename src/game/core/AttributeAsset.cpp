// Reading and checking the attribute table.
#include "game/core/AttributeAsset.h"

#include "game/core/TableReader.h"

// Names the JSON keys of the attribute records and their table, and Parse uses them to read the
// text before it checks that no type is left out.
template <> struct TableFields<Attribute> {
    template <class V> static void Visit(V&& v, Attribute& r) { v("Description", r.Description); }
};

template <> struct TableFields<AttributeAsset> {
    template <class V> static void Visit(V&& v, AttributeAsset& r) {
        v("AttributeDictionary", r.AttributeDictionary);
    }
};

const Attribute* AttributeAsset::Find(Attribute::AttributeType type) const {
    auto it = AttributeDictionary.find(type);
    // The pointer leads into the map, so it is good only as long as this table lives.
    return it == AttributeDictionary.end() ? nullptr : &it->second;
}

AttributeAsset AttributeAsset::Parse(const std::string& text, const std::string& file) {
    AttributeAsset table = TableReader::ReadText<AttributeAsset>(text, file);
    TableReader::RequireEvery(table.AttributeDictionary, file, "AttributeDictionary");
    return table;
}
