// Start values, the reset action and the conversion of the record to and from the file's JSON.
// Reading is forgiving member by member: a hand-edited or older file never crashes the game.
#include "game/save/SaveGameData.h"

#include "game/core/Level.h"
#include "game/level/Room.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json;

template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Floats are written in their shortest form ("0.1", not "0.10000000149011612").
Json FloatToJson(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char text[32];
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

template <class T> Json ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsStdArray<T>::value || IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& element : value) {
            out.push_back(ToJsonValue(element));
        }
        return out;
    } else {
        return value;
    }
}

// Makes node equal to ToJsonValue(value), in place where node has the right shape: strings and
// arrays keep their storage.
template <class T> void AssignJsonValue(Json& node, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (node.is_string()) {
            node.get_ref<std::string&>() = value;
        } else {
            node = value;
        }
    } else if constexpr (IsStdArray<T>::value || IsVector<T>::value) {
        if (!node.is_array()) {
            node = Json::array();
        }
        auto& elements = node.get_ref<Json::array_t&>();
        if (elements.size() > value.size()) {
            elements.resize(value.size());
        }
        for (size_t i = 0; i < value.size(); ++i) {
            if (i < elements.size()) {
                AssignJsonValue(elements[i], value[i]);
            } else {
                elements.push_back(ToJsonValue(value[i]));
            }
        }
    } else {
        node = ToJsonValue(value);
    }
}

// Reads json into value when it holds a usable value of value's type; false leaves value as it
// was. Enumerations only take values they declare.
template <class T> bool FromJsonValue(const Json& json, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return false;
        }
        value = json.get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.is_number()) {
            return false;
        }
        const float f = static_cast<float>(json.get<double>());
        if (!std::isfinite(f)) {
            return false;
        }
        value = f;
    } else if constexpr (std::is_enum_v<T>) {
        int32_t raw = 0;
        if (!FromJsonValue(json, raw) || raw < 0 ||
            static_cast<size_t>(raw) >= engine::EnumCount<T>()) {
            return false;
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            const uint64_t u = json.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                return false;
            }
            value = static_cast<T>(u);
        } else if (json.is_number_integer()) {
            const int64_t i = json.get<int64_t>();
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) {
                return false;
            }
            value = static_cast<T>(i);
        } else {
            return false;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return false;
        }
        value = json.get<std::string>();
    } else if constexpr (IsStdArray<T>::value) {
        // Fixed length: missing elements keep their start values, extra ones are dropped.
        if (!json.is_array()) {
            return false;
        }
        for (size_t i = 0; i < value.size() && i < json.size(); ++i) {
            FromJsonValue(json[i], value[i]);
        }
    } else {
        static_assert(IsVector<T>::value);
        if (!json.is_array()) {
            return false;
        }
        value.clear();
        for (const Json& element : json) {
            typename T::value_type v{};
            if (FromJsonValue(element, v)) {
                value.push_back(v);
            }
        }
    }
    return true;
}

} // namespace

template <class Self, class Visit> void SaveGameData::VisitFields(Self& self, Visit&& visit) {
    visit("Version", self.Version);
    visit("CurrentLevel", self.CurrentLevel);
    visit("Score", self.Score);
    visit("HighScore", self.HighScore);
    visit("GamePlayCounter", self.GamePlayCounter);
    visit("GameOverScoreList", self.GameOverScoreList);
    visit("AlphaModifier", self.AlphaModifier);
    visit("BackgroundMusicEnabled", self.BackgroundMusicEnabled);
    visit("SoundEffectsEnabled", self.SoundEffectsEnabled);
    visit("BackgroundMusicVolume", self.BackgroundMusicVolume);
    visit("SoundEffectsVolume", self.SoundEffectsVolume);
    visit("VibrateEnabled", self.VibrateEnabled);
    visit("TutorialEnabled", self.TutorialEnabled);
    visit("CrossPromotionUsedPidList", self.CrossPromotionUsedPidList);
    visit("AgeRangeType", self.AgeRangeType);
    visit("UIRateGameEnabled", self.UIRateGameEnabled);
    visit("UIRateGameNextShowTime", self.UIRateGameNextShowTime);
    visit("LevelTypeAsInt", self.LevelTypeAsInt);
    visit("LevelName", self.LevelName);
    visit("LevelAttributes", self.LevelAttributes);
    visit("Coin", self.Coin);
    visit("CurrentEquippedShopItem", self.CurrentEquippedShopItem);
    visit("OwnShopItemArray", self.OwnShopItemArray);
    visit("CurrentMissionType", self.CurrentMissionType);
    visit("MissionCounterArray", self.MissionCounterArray);
    visit("MissionClaimedCounterArray", self.MissionClaimedCounterArray);
    visit("AdsDelayCounter", self.AdsDelayCounter);
    visit("AdsTemporarilyDisabled", self.AdsTemporarilyDisabled);
    visit("AdsTemporarilyDisabledTimeLeft", self.AdsTemporarilyDisabledTimeLeft);
    visit("HashOfContents", self.HashOfContents);
}

SaveGameData::SaveGameData() {
    LevelAttributes.fill(-1);
    OwnShopItemArray.fill(false);
    OwnShopItemArray[0] = true;
    MissionCounterArray.fill(0);
    MissionClaimedCounterArray.fill(0);
}

void SaveGameData::ResetGame() {
    CurrentLevel = 1;
    Score = 0;
    HighScore = 0;
    GamePlayCounter = 0;
    GameOverScoreList = {};
    AlphaModifier = 0.0f;

    BackgroundMusicEnabled = true;
    SoundEffectsEnabled = true;
    BackgroundMusicVolume = 0.75f;
    SoundEffectsVolume = 0.75f;
    VibrateEnabled = true;
    TutorialEnabled = true;

    CrossPromotionUsedPidList = {};
    AgeRangeType = UIPrivacyController::AgeRangeType::None;

    Coin = 0;
    CurrentEquippedShopItem = UIShop::ShopItemType::ShopItem1;
    OwnShopItemArray.fill(false);
    OwnShopItemArray[0] = true;

    CurrentMissionType = MissionController::MissionType::Mission1;
    MissionCounterArray.fill(0);
    MissionClaimedCounterArray.fill(0);
    if (MissionController* missions = MissionController::Instance()) {
        missions->ResetAllMissionsAndStartAtFirstMission();
    }

    LevelTypeAsInt = -1;
    LevelName = ResetLevelName;
    LevelAttributes.fill(-1);

    AdsTemporarilyDisabled = false;
    AdsTemporarilyDisabledTimeLeft = DefaultAdsTemporarilyDisabledTimeLeft;
    if (UIShop* shop = UIShop::Instance()) {
        shop->EquipShopItem();
    }
}

nlohmann::ordered_json SaveGameData::ToJson() const {
    Json out = Json::object();
    VisitFields(*this,
                [&out](const char* name, const auto& field) { out[name] = ToJsonValue(field); });
    return out;
}

void SaveGameData::WriteJson(nlohmann::ordered_json& json) const {
    // In place only when json holds the members in this record's order.
    bool inPlace = json.is_object();
    auto it = inPlace ? json.begin() : json.end();
    VisitFields(*this, [&](const char* name, const auto& field) {
        if (!inPlace || it == json.end() || it.key() != name) {
            inPlace = false;
            return;
        }
        AssignJsonValue(it.value(), field);
        ++it;
    });
    if (!inPlace || it != json.end()) {
        json = ToJson();
    }
}

SaveGameData SaveGameData::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        throw std::invalid_argument("the save record is not a JSON object");
    }
    SaveGameData data;
    VisitFields(data, [&json](const char* name, auto& field) {
        if (auto it = json.find(name); it != json.end()) {
            FromJsonValue(*it, field);
        }
    });
    data.RepairUnusableValues();
    return data;
}

void SaveGameData::RepairUnusableValues() {
    const auto levelTypes = static_cast<int32_t>(engine::EnumCount<Level::LevelType>());
    const auto roomTypes = static_cast<int32_t>(engine::EnumCount<Room::RoomType>());
    // A stored level with a room it cannot build is dropped whole: the next run makes a new one.
    for (int32_t room : LevelAttributes) {
        if (room < -1 || room >= roomTypes) {
            LevelAttributes.fill(-1);
            LevelTypeAsInt = -1;
            break;
        }
    }
    if (LevelTypeAsInt < -1 || LevelTypeAsInt >= levelTypes) {
        LevelTypeAsInt = -1;
    }
}
