// Reads the data tables of data/tables/ into records with the scene files' value readers (whole
// numbers must be whole, enumeration values named ones), and is stricter where tables need it:
// unknown keys and fields are errors. Absent fields keep the record's defaults.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Names a record's fields for the reader. Specialise it next to the table that reads R:
//   template <> struct TableFields<R> {
//       template <class V> static void Visit(V&& v, R& r) { v("Title", r.Title); ... }
//   };
template <class R> struct TableFields {};

class TableReader {
public:
    // Reads the whole text of a table file into T; throws engine::DataError naming the file and
    // the key.
    template <class T> static T ReadText(const std::string& text, const std::string& file) {
        nlohmann::json j = engine::DataFile::Parse(text, file);
        engine::LoadContext ctx;
        ctx.file = file;
        T table{};
        Read(j, table, ctx);
        return table;
    }

    // Reads one value at ctx.key (records, enumeration-keyed maps, lists, plain values).
    template <class T> static void Read(const nlohmann::json& j, T& out, engine::LoadContext& ctx);

    // The message key of an entry: "MissionDictionary.Mission7".
    template <class K> static std::string EntryKey(const std::string& field, K key) {
        return field + "." + std::string(engine::EnumToName(key));
    }

    // Throws unless the map holds an entry for every value of K.
    template <class K, class V>
    static void RequireEvery(const std::map<K, V>& map, const std::string& file,
                             const std::string& field) {
        for (const auto& [key, name] : engine::EnumNames<K>::entries) {
            Require(map, key, file, field, "missing: the game needs an entry for every key");
        }
    }

    // Throws unless the map holds an entry for key; why says who needs it.
    template <class K, class V>
    static void Require(const std::map<K, V>& map, K key, const std::string& file,
                        const std::string& field, const std::string& why) {
        if (map.count(key) == 0) {
            throw engine::DataError(file, EntryKey(field, key), why);
        }
    }

private:
    struct FieldProbe {
        template <class F> void operator()(const char*, F&) const {}
    };
    template <class T, class = void> struct IsRecord : std::false_type {};
    template <class T>
    struct IsRecord<T, std::void_t<decltype(TableFields<T>::Visit(
                           std::declval<FieldProbe&>(), std::declval<T&>()))>> : std::true_type {};
    template <class T> struct IsMap : std::false_type {};
    template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {};
    template <class T> struct IsList : std::false_type {};
    template <class X> struct IsList<std::vector<X>> : std::true_type {};

    static std::string Join(const std::string& base, const std::string& name) {
        return base.empty() ? name : base + "." + name;
    }

    template <class R>
    static void ReadRecord(const nlohmann::json& j, R& out, engine::LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("expected an object of fields");
        }
        const std::string base = ctx.key;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            TableFields<R>::Visit(
                [&](const char* name, auto&) { known = known || it.key() == name; }, out);
            if (!known) {
                ctx.key = Join(base, it.key());
                ctx.Fail("unknown field");
            }
        }
        TableFields<R>::Visit(
            [&](const char* name, auto& field) {
                if (auto f = j.find(name); f != j.end()) {
                    ctx.key = Join(base, name);
                    Read(*f, field, ctx);
                }
            },
            out);
        ctx.key = base;
    }

    template <class K, class V>
    static void ReadMap(const nlohmann::json& j, std::map<K, V>& out, engine::LoadContext& ctx) {
        static_assert(engine::HasEnumNames<K>::value, "table keys are enumeration names");
        if (!j.is_object()) {
            ctx.Fail("expected an object keyed by name");
        }
        const std::string base = ctx.key;
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.key = Join(base, it.key());
            std::optional<K> key = engine::EnumFromName<K>(it.key());
            if (!key) {
                ctx.Fail("unknown key '" + it.key() + "'");
            }
            V value{};
            Read(it.value(), value, ctx);
            out.emplace(*key, std::move(value));
        }
        ctx.key = base;
    }

    template <class X>
    static void ReadList(const nlohmann::json& j, std::vector<X>& out, engine::LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected a list");
        }
        const std::string base = ctx.key;
        out.assign(j.size(), X{});
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.key = base + "[" + std::to_string(i) + "]";
            Read(j[i], out[i], ctx);
        }
        ctx.key = base;
    }
};

template <class T>
void TableReader::Read(const nlohmann::json& j, T& out, engine::LoadContext& ctx) {
    if constexpr (IsRecord<T>::value) {
        ReadRecord(j, out, ctx);
    } else if constexpr (IsMap<T>::value) {
        ReadMap(j, out, ctx);
    } else if constexpr (IsList<T>::value) {
        ReadList(j, out, ctx);
    } else {
        engine::FieldIO<T>::Read(j, out, ctx);
    }
}
