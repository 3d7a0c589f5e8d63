// Start values, the reset action and the conversion of the record to and from the file's JSON.
// Reading is forgiving member by member: an unusable or out-of-range value takes its start value
// and is named, so that an older or damaged file never crashes the game.
#include "game/save/SaveGameData.h"

#include "game/core/Level.h"
#include "game/level/Room.h"
#include "game/marketing/AdController.h"
#include "game/ui/UIGameOver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json;

// These two traits pick the array and vector branches in the three conversion templates below.
// Both containers are written the same way but read differently, since one has a fixed length and
// the other does not.
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Floats are written in their shortest form ("0.1", not "0.10000000149011612").
Json FloatToJson(float value) {
    // JSON has no form for NaN or infinity, so null is written. On the next load FromJsonValue
    // refuses null for a float, and the field takes its start value and is named as repaired.
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char text[32];
    // The shortest text of a float is far below 32 characters, so there is room for the terminator
    // that strtod needs and to_chars does not write.
    auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    *end = '\0';
    // The JSON value holds a double, so the short text is parsed back as one: 0.1f becomes "0.1"
    // and then the double 0.1, which prints as 0.1. Casting the float directly would carry its
    // rounding error into the file.
    return std::strtod(text, nullptr);
}

template <class T> Json ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations are stored by number, so reordering or inserting enumerators changes what
        // existing save files mean.
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsStdArray<T>::value || IsVector<T>::value) {
        // Starting from an explicit array makes an empty list come out as [] and not as null,
        // which FromJsonValue would refuse for a list.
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
        // Surplus elements are cut first, then the loop overwrites what is left and appends the
        // rest. With [5,3,9] in the node, the value {7,5} cuts it to two elements and assigns
        // both; a value of four assigns three and appends one.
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
        // Numbers, booleans and enumerations own no separate storage, so replacing the node costs
        // nothing extra.
        node = ToJsonValue(value);
    }
}

// Reads json into value when it holds a usable value of value's type; false when it did not:
// a scalar then keeps its value, an array keeps the start values of the unusable elements (and
// of the missing ones, for fixed lengths). Enumerations only take values they declare.
template <class T> bool FromJsonValue(const Json& json, T& value) {
    // The bool test must come before the integral one, because bool is an integral type too and
    // would otherwise be read as a number. A stored 0 or 1 is not accepted for a bool.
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
        // The check is made after the narrowing: 1e39 is finite as a double but not as a float,
        // and is refused here.
        if (!std::isfinite(f)) {
            return false;
        }
        value = f;
    } else if constexpr (std::is_enum_v<T>) {
        // Going through the int32_t branch refuses strings, fractions and oversized numbers before
        // the cast. The range test takes the declared values to run from 0 without gaps: with
        // three of them, 0 to 2 pass and 3 is refused.
        int32_t raw = 0;
        if (!FromJsonValue(json, raw) || raw < 0 ||
            static_cast<size_t>(raw) >= engine::EnumCount<T>()) {
            return false;
        }
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those as well, so this test comes first; otherwise a value above the int64_t range would
        // wrap. For an int32_t field, 2147483648 is refused here, while -1 goes to the signed
        // branch.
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
            // A number written with a fraction or exponent, even 1.0, is a floating-point value to
            // the parser and is not taken for an integer.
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
        // A wrong length makes the result false but does not stop the reading. Three stored values
        // for a five-element field fill the first three, leave the last two at their start values
        // and report the field.
        bool usable = json.size() == value.size();
        for (size_t i = 0; i < value.size() && i < json.size(); ++i) {
            // The call stands left of && so that elements after an unusable one are still read.
            usable = FromJsonValue(json[i], value[i]) && usable;
        }
        return usable;
    } else {
        // A field of a type without a branch above stops the build here instead of being misread.
        static_assert(IsVector<T>::value);
        if (!json.is_array()) {
            return false;
        }
        // A list has no start value per element, so unusable elements are left out and the rest
        // close up: [7,"x",5] gives 7, 5 and the result false.
        value.clear();
        bool usable = true;
        for (const Json& element : json) {
            typename T::value_type v{};
            if (FromJsonValue(element, v)) {
                value.push_back(v);
            } else {
                usable = false;
            }
        }
        return usable;
    }
    return true;
}

} // namespace

// Self is const when writing and mutable when reading, so one list serves both directions. The
// strings are the member names in the file: a renamed one is no longer found in older files, and a
// field without a line here is neither saved nor loaded. New fields go before HashOfContents,
// since the digest covers the text only up to that name.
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

// Sets the arrays, which have no initialisers in the class. FromJson and RepairUnusableValues take
// their start values from a record built here, so a change also alters what missing or refused
// members become.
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
    // The mission and shop objects are told only after the record's own fields are reset. Either
    // may not exist, and then the record alone is reset.
    if (MissionController* missions = MissionController::Instance()) {
        missions->ResetAllMissionsAndStartAtFirstMission();
    }

    LevelTypeAsInt = -1;
    // A reset record gets this name, whereas a newly constructed one has an empty LevelName.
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
    // ordered_json keeps members in the order they are inserted, so the visiting order becomes the
    // order in the file.
    VisitFields(*this,
                [&out](const char* name, const auto& field) { out[name] = ToJsonValue(field); });
    return out;
}

void SaveGameData::WriteJson(nlohmann::ordered_json& json) const {
    // In place only when json holds the members in this record's order.
    bool inPlace = json.is_object();
    auto it = inPlace ? json.begin() : json.end();
    VisitFields(*this, [&](const char* name, const auto& field) {
        // The fields and the JSON members are walked in step. The end test must precede key(),
        // which needs a real member. The visit cannot be broken off, so after the first mismatch
        // the remaining calls return at once.
        if (!inPlace || it == json.end() || it.key() != name) {
            inPlace = false;
            return;
        }
        AssignJsonValue(it.value(), field);
        ++it;
    });
    // Members left over count as a mismatch too. Values already assigned before a mismatch do no
    // harm, because the whole object is then rebuilt. A null json, as before a first save, also
    // ends up here.
    if (!inPlace || it != json.end()) {
        json = ToJson();
    }
}

SaveGameData SaveGameData::FromJson(const nlohmann::ordered_json& json,
                                    std::vector<std::string>* repaired) {
    if (!json.is_object()) {
        throw std::invalid_argument("the save record is not a JSON object");
    }
    std::vector<std::string> ignored;
    std::vector<std::string>& names = repaired != nullptr ? *repaired : ignored;
    SaveGameData data;
    VisitFields(data, [&json, &names](const char* name, auto& field) {
        // A missing member is not reported, so a file from before a field existed loads without a
        // repair notice; only a member that is present but unusable is named.
        if (auto it = json.find(name); it != json.end() && !FromJsonValue(*it, field)) {
            names.emplace_back(name);
        }
    });
    // Range checks wait until all members are read, because some of them compare one field with
    // another.
    data.RepairUnusableValues(names);
    return data;
}

void SaveGameData::RepairUnusableValues(std::vector<std::string>& repaired) {
    const SaveGameData start;
    // Puts field back to its start value when it is not usable, and says so once per field.
    const auto repair = [&repaired](const char* name, auto& field, const auto& startValue,
                                    bool usable) {
        if (!usable) {
            field = startValue;
            // A name may already be there from the reading step or from an earlier element of the
            // same array: two negative mission counters give one entry.
            if (std::find(repaired.begin(), repaired.end(), name) == repaired.end()) {
                repaired.emplace_back(name);
            }
        }
    };
    const auto allOf = [](const auto& values, auto test) {
        return std::all_of(values.begin(), values.end(), test);
    };
    const auto notNegative = [](int64_t v) { return v >= 0; };
    const auto volume = [](float v) { return v >= 0.0f && v <= 1.0f; };

    repair("CurrentLevel", CurrentLevel, start.CurrentLevel, CurrentLevel >= 1);
    repair("Score", Score, start.Score, Score >= 0);
    repair("HighScore", HighScore, start.HighScore, HighScore >= 0);
    repair("GamePlayCounter", GamePlayCounter, start.GamePlayCounter, GamePlayCounter >= 0);
    // The list is judged as a whole: a single negative score, or one entry too many, empties it.
    repair("GameOverScoreList", GameOverScoreList, start.GameOverScoreList,
           GameOverScoreList.size() <= UIGameOver::MaxGameOverScores &&
               allOf(GameOverScoreList, notNegative));
    repair("BackgroundMusicVolume", BackgroundMusicVolume, start.BackgroundMusicVolume,
           volume(BackgroundMusicVolume));
    repair("SoundEffectsVolume", SoundEffectsVolume, start.SoundEffectsVolume,
           volume(SoundEffectsVolume));
    repair("UIRateGameNextShowTime", UIRateGameNextShowTime, start.UIRateGameNextShowTime,
           UIRateGameNextShowTime >= 0);

    // A stored level with a room it cannot build is dropped whole: the next run makes a new one.
    const auto levelTypes = static_cast<int32_t>(engine::EnumCount<Level::LevelType>());
    // Being constexpr, this can be used in the lambda below without a capture.
    constexpr auto roomTypes = static_cast<int32_t>(engine::EnumCount<Room::RoomType>());
    // The verdict is taken before LevelAttributes is repaired, because the LevelTypeAsInt check
    // needs it afterwards. One room of -5 thus sets all rooms to -1 and the type to -1, while a
    // bad type alone leaves the rooms as they are.
    const bool roomsUsable =
        allOf(LevelAttributes, [](int32_t room) { return room >= -1 && room < roomTypes; });
    repair("LevelAttributes", LevelAttributes, start.LevelAttributes, roomsUsable);
    repair("LevelTypeAsInt", LevelTypeAsInt, start.LevelTypeAsInt,
           roomsUsable && LevelTypeAsInt >= -1 && LevelTypeAsInt < levelTypes);

    repair("Coin", Coin, start.Coin, Coin >= 0);
    // The first gun is never sold: a record without it could equip nothing.
    repair("OwnShopItemArray", OwnShopItemArray[0], true, OwnShopItemArray[0]);
    // Follows the repair of the first slot, so that ownership is judged on the corrected array.
    // The index stays in range because reading accepts only declared enumeration values, and the
    // array has one slot for each.
    repair("CurrentEquippedShopItem", CurrentEquippedShopItem, start.CurrentEquippedShopItem,
           OwnShopItemArray[static_cast<size_t>(CurrentEquippedShopItem)]);
    // Each counter is passed by reference and repaired alone, so one bad value does not cost the
    // player the progress of the other missions.
    for (int32_t& counter : MissionCounterArray) {
        repair("MissionCounterArray", counter, 0, counter >= 0);
    }
    for (int32_t& claimed : MissionClaimedCounterArray) {
        repair("MissionClaimedCounterArray", claimed, 0, claimed == 0 || claimed == 1);
    }
    repair("AdsDelayCounter", AdsDelayCounter, start.AdsDelayCounter, AdsDelayCounter >= 0);
    // Text that does not parse as a date is replaced by the default date, so the field of a loaded
    // record can be parsed.
    repair("AdsTemporarilyDisabledTimeLeft", AdsTemporarilyDisabledTimeLeft,
           start.AdsTemporarilyDisabledTimeLeft,
           AdController::ParseDateTime(AdsTemporarilyDisabledTimeLeft).has_value());
}
