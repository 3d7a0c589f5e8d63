// Loading the seven tables, the checks that span tables, and the component's registration.
#include "game/core/AssetController.h"

#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"
#include "game/core/TableReader.h"

#include <utility>

namespace {

// Every layout a level lists must exist, except Empty, which places nothing.
void CheckLevelRooms(const AssetTables& t, const std::string& roomsFile) {
    // Needs levels and rooms both parsed, so it runs after the whole set is read. The first
    // missing layout ends the check.
    for (const auto& [levelType, level] : t.LevelAsset.LevelDictionary) {
        for (Room::RoomType room : level.AssociatedRoomTypeList) {
            if (room != Room::RoomType::Empty && t.RoomAsset.Find(room) == nullptr) {
                throw engine::DataError(
                    roomsFile, TableReader::EntryKey("RoomLayoutDictionary", room),
                    "missing: level " + std::string(engine::EnumToName(levelType)) +
                        " of levels.json lists it");
            }
        }
    }
}

// The seven table files, in the order they are read.
constexpr const char* TableFiles[] = {"levels.json",    "rooms.json", "guns.json",
                                      "missions.json",  "audio.json", "sprites.json",
                                      "attributes.json"};

// Reads the table of that file name from its text into tables.
void ParseTable(AssetTables& tables, const std::string& name, const std::string& text,
                const std::string& file) {
    // Each parse assigns only its own member of tables and leaves the others as they were.
    if (name == "levels.json") {
        tables.LevelAsset = ::LevelAsset::Parse(text, file);
    } else if (name == "rooms.json") {
        tables.RoomAsset = ::RoomAsset::Parse(text, file);
    } else if (name == "guns.json") {
        tables.ShopItemAsset = ::ShopItemAsset::Parse(text, file);
    } else if (name == "missions.json") {
        tables.MissionAsset = ::MissionAsset::Parse(text, file);
    } else if (name == "audio.json") {
        tables.AudioAsset = ::AudioAsset::Parse(text, file);
    } else if (name == "sprites.json") {
        tables.SpriteAsset = ::SpriteAsset::Parse(text, file);
    } else if (name == "attributes.json") {
        tables.AttributeAsset = ::AttributeAsset::Parse(text, file);
    } else {
        // An unknown name throws like bad data does, so CheckTable returns it as a message instead
        // of an empty, passing result.
        throw engine::DataError(file, "(file)", "not one of the game's tables");
    }
}

} // namespace

AssetController::LoadResult AssetController::LoadTables(const std::string& dataFolder) {
    const std::string folder = dataFolder + "/tables/";
    try {
        // The set is built in a local object and handed out only after the check across tables. A
        // data error on the way drops it, so callers get either all seven tables or null with a
        // message.
        auto tables = std::make_shared<AssetTables>();
        for (const char* name : TableFiles) {
            const std::string file = folder + name;
            ParseTable(*tables, name, engine::DataFile::ReadText(file), file);
        }
        CheckLevelRooms(*tables, folder + "rooms.json");
        return {std::move(tables), {}};
    } catch (const engine::DataError& e) {
        return {nullptr, e.what()};
    }
}

std::string AssetController::CheckTable(const std::string& name, const std::string& text) {
    try {
        AssetTables tables;
        // The bare file name takes the place of the path in messages. Only one table is filled, so
        // the check of levels against rooms is not made here.
        ParseTable(tables, name, text, name);
        return {};
    } catch (const engine::DataError& e) {
        return e.what();
    }
}

AssetController::LoadResult AssetController::Preload(const std::string& dataFolder) {
    LoadResult result = LoadTables(dataFolder);
    // The caller and this field share one set. A failed load stores null here, which makes Awake
    // read the files itself.
    _preloaded = result.tables;
    _preloadedFolder = dataFolder;
    return result;
}

void AssetController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    // The preloaded set is used only when its folder is the one the application runs from. The
    // exchange leaves the field null, so a later AssetController reads the files again.
    if (_preloaded && _preloadedFolder == engine::Application::dataPath()) {
        _tables = std::exchange(_preloaded, nullptr);
        return;
    }
    LoadResult result = LoadTables(engine::Application::dataPath());
    // Returning here keeps the empty set that _tables started with, so the accessors still have
    // something to refer to while the program quits.
    if (!result.tables) {
        engine::Application::ReportLog(result.error, "AssetController.Awake ()",
                                       engine::LogType::Error);
        engine::Application::Quit(1);
        return;
    }
    _tables = std::move(result.tables);
}

std::shared_ptr<const AssetTables> AssetController::EmptyTables() {
    // Built at the first call and then shared, so instances waiting for their tables do not each
    // allocate a set.
    static const auto empty = std::make_shared<const AssetTables>();
    return empty;
}

template <>
void engine::ComponentRegistration<AssetController>::Describe(TypeBuilder<AssetController>&) {
}
DEEPSHOT_REGISTER(AssetController);
