// Loading the seven tables, the checks that span tables, and the component's registration.
#include "game/core/AssetController.h"

#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataError.h"
#include "game/core/TableReader.h"

#include <utility>

namespace {

// Every layout a level lists must exist, except Empty, which places nothing.
void CheckLevelRooms(const AssetTables& t, const std::string& roomsFile) {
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

} // namespace

AssetController::LoadResult AssetController::LoadTables(const std::string& dataFolder) {
    const std::string folder = dataFolder + "/tables/";
    const std::string rooms = folder + "rooms.json";
    try {
        auto tables = std::make_shared<AssetTables>();
        tables->LevelAsset = ::LevelAsset::Load(folder + "levels.json");
        tables->RoomAsset = ::RoomAsset::Load(rooms);
        tables->ShopItemAsset = ::ShopItemAsset::Load(folder + "guns.json");
        tables->MissionAsset = ::MissionAsset::Load(folder + "missions.json");
        tables->AudioAsset = ::AudioAsset::Load(folder + "audio.json");
        tables->SpriteAsset = ::SpriteAsset::Load(folder + "sprites.json");
        tables->AttributeAsset = ::AttributeAsset::Load(folder + "attributes.json");
        CheckLevelRooms(*tables, rooms);
        return {std::move(tables), {}};
    } catch (const engine::DataError& e) {
        return {nullptr, e.what()};
    }
}

AssetController::LoadResult AssetController::Preload(const std::string& dataFolder) {
    LoadResult result = LoadTables(dataFolder);
    _preloaded = result.tables;
    _preloadedFolder = dataFolder;
    return result;
}

void AssetController::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    if (_preloaded && _preloadedFolder == engine::Application::dataPath()) {
        _tables = std::exchange(_preloaded, nullptr);
        return;
    }
    LoadResult result = LoadTables(engine::Application::dataPath());
    if (!result.tables) {
        engine::Application::ReportLog(result.error, "AssetController.Awake ()",
                                       engine::LogType::Error);
        engine::Application::Quit();
        return;
    }
    _tables = std::move(result.tables);
}

std::shared_ptr<const AssetTables> AssetController::EmptyTables() {
    static const auto empty = std::make_shared<const AssetTables>();
    return empty;
}

template <>
void engine::ComponentRegistration<AssetController>::Describe(TypeBuilder<AssetController>&) {
}
DEEPSHOT_REGISTER(AssetController);
