// The single holder of the data tables: loads and checks data/tables/*.json at its creation and
// hands out read-only references. Callers look records up each time and keep no copies.
#pragma once

#include "engine/core/Component.h"
#include "game/core/AssetTables.h"
#include "game/core/Singleton.h"

#include <memory>
#include <string>

class AssetController : public engine::Component, public Singleton<AssetController> {
    DEEPSHOT_REFLECT(AssetController);

public:
    struct LoadResult {
        std::shared_ptr<const AssetTables> tables; // null when a file failed its checks
        std::string error;                         // "file: key: what" of the first data error
    };

    // Loads and checks the seven tables of dataFolder/tables/; never throws. Sprites come from
    // engine::SpriteLibrary (Application::dataPath()).
    static LoadResult LoadTables(const std::string& dataFolder);
    // Reads and checks one table from its text; name is its file name in tables/ ("levels.json")
    // and names it in messages. The first error's message, empty when the table is sound; bad
    // input never makes it throw. Sprites it names still come from engine::SpriteLibrary.
    static std::string CheckTable(const std::string& name, const std::string& text);
    // Loads and checks before any scene exists, so a data error stops the program before play;
    // the next AssetController of that folder takes these tables instead of reading them again.
    static LoadResult Preload(const std::string& dataFolder);

    // Singleton rule, then the tables of Application::dataPath(). A data error is reported on
    // the log-message event and asks the program to quit; the tables then stay empty.
    void Awake() override;

    const ::AudioAsset& AudioAsset() const { return _tables->AudioAsset; }
    const ::MissionAsset& MissionAsset() const { return _tables->MissionAsset; }
    const ::ShopItemAsset& ShopItemAsset() const { return _tables->ShopItemAsset; }
    const ::SpriteAsset& SpriteAsset() const { return _tables->SpriteAsset; }
    const ::RoomAsset& RoomAsset() const { return _tables->RoomAsset; }
    const ::AttributeAsset& AttributeAsset() const { return _tables->AttributeAsset; }
    const ::LevelAsset& LevelAsset() const { return _tables->LevelAsset; }

private:
    static std::shared_ptr<const AssetTables> EmptyTables();

    static inline std::shared_ptr<const AssetTables> _preloaded;
    static inline std::string _preloadedFolder;

    // Never null: empty tables until loaded, so failed lookups find nothing instead of crashing.
    std::shared_ptr<const AssetTables> _tables = EmptyTables();
};
