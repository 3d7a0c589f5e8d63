// Scene loading from files: a scene that cannot be built is found out while the current scene
// still runs, whatever is wrong with it, and the failure is kept for the program to act on.
#include "engine/scene/SceneManager.h"
#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"
#include "fixtures/EngineFixture.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Drives scene loading from JSON files written into a data folder under the fixture's _saveDir.
// SetUp lays down a Loading scene and one sound sprite and points the engine at that folder. A
// test then writes the scenes it needs, asks SceneManager to load them and, for asynchronous
// loads, steps the loop by hand. The outcome is read from the returned operation or error string,
// from loadError() and from the roots left in ObjectStore.
class SceneManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _data = _saveDir / "data";
        // An ofstream does not create folders, so these must exist before the first Write, or the
        // text would be lost without an error.
        fs::create_directories(_data / "scene" / "parts");
        fs::create_directories(_data / "sprites");
        Write("scene/Loading.json", R"({"objects": [{"name": "Splash"}]})");
        Write("sprites/Dot.txt", "palette\nr #FF0000\npixels\nr\n");
        engine::Application::SetDataPath(_data.string());
    }
    // Opening truncates, so writing the same name again replaces the old text. The temporary
    // stream closes at the end of the statement, so the file is complete before a load can read
    // it.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(_data / file) << text;
    }
    fs::path _data;
};

} // namespace

TEST_F(SceneManagerTest, BrokenSceneFailsBeforeTheCurrentSceneIsTornDown) {
    struct Case {
        const char* what;
        std::string game;
        std::string part; // parts/Part.json, when the scene includes it
        std::string file; // the file the message names
        std::string key;
    };
    // Root takes index 0, so a bad value in the included P is keyed objects[1](P), counted in the
    // joined list, though the message names Part.json. A number too large for a double is keyed by
    // its place in the part file alone, objects[0], without the object's name.
    const std::string withPart = R"({"objects": [{"name": "Root"}, {"include": "Part"}]})";
    const std::string sprite = R"({"objects": [{"name": "S", "components":
        [{"type": "SpriteRenderer", "sprite": "Broken"}]}]})";
    const std::vector<Case> cases = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0].type"},
        {"unknown field", R"({"objects": [{"name": "A", "components":
            [{"type": "Camera", "zoom": 2}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0].zoom"},
        {"bad value", R"({"objects": [{"name": "A", "components":
            [{"type": "Camera", "orthographicSize": "big"}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0].orthographicSize"},
        {"enumeration number outside the enumeration", R"({"objects": [{"name": "A",
            "rect": true, "components": [{"type": "Text", "alignment": -1}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0].alignment"},
        {"reference to nothing", R"({"objects": [{"name": "A", "components":
            [{"type": "LoadSceneController", "_kestrunLogoImage": "Nowhere"}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0]._kestrunLogoImage"},
        {"sprite that does not exist", R"({"objects": [{"name": "A", "components":
            [{"type": "SpriteRenderer", "sprite": "Missing"}]}]})",
         "", "scene/Game.json", "objects[0](A).components[0].sprite"},
        {"malformed sprite", sprite, "", "scene/Game.json", "objects[0](S).components[0].sprite"},
        {"number too large for a double", R"({"objects": [{"name": "A", "layer": 1e999}]})", "",
         "scene/Game.json", "objects[0].layer"},
        {"bad value in a part file", withPart, R"({"objects": [{"name": "P", "components":
            [{"type": "SpriteRenderer", "sortingOrder": "top"}]}]})",
         "scene/parts/Part.json", "objects[1](P).components[0].sortingOrder"},
        {"number too large in a part file", withPart,
         R"({"objects": [{"name": "P", "position": [0, -1e999]}]})", "scene/parts/Part.json",
         "objects[0].position[1]"},
    };
    // The pixel row uses x, which the palette lacks. The expected message still names the scene
    // and its sprite field, not this file.
    Write("sprites/Broken.txt", "palette\nr #FF0000\npixels\nrx\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Loop::Reset();
        engine::Application::SetDataPath(_data.string());
        Write("scene/Game.json", c.game);
        // Cases without a part empty the file here, which wipes the previous case's part; their
        // scenes do not include it.
        Write("scene/parts/Part.json", c.part);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
        auto op = engine::SceneManager::LoadSceneAsync("Game");
        // One frame more than the sound scene in the next test is given to finish, so an operation
        // not done by now is not merely late.
        Step(3);
        EXPECT_FALSE(op->isDone());
        const std::string prefix = (_data / c.file).string() + ": " + c.key + ": ";
        // rfind from position 0 can match only at the start, which makes this a starts-with test:
        // file and key are fixed, the wording after them is free.
        EXPECT_EQ(op->error().rfind(prefix, 0), 0u) << op->error();
        EXPECT_EQ(engine::SceneManager::loadError(), op->error());
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "Loading");
        // A single root, Splash, shows both that the old scene survived and that nothing of the
        // broken one was left beside it. It is an ASSERT because the next line indexes the list.
        ASSERT_EQ(engine::ObjectStore::Roots().size(), 1u);
        EXPECT_EQ(engine::ObjectStore::Roots()[0]->gameObject()->name(), "Splash");
    }
}

TEST_F(SceneManagerTest, SoundSceneReplacesTheCurrentOneAndLeavesNoError) {
    Write("scene/Game.json", R"({"objects": [{"name": "World", "components":
        [{"type": "SpriteRenderer", "sprite": "Dot"}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
    auto op = engine::SceneManager::LoadSceneAsync("Game");
    Step(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine::SceneManager::loadError(), "");
    // One root named World means Splash was replaced, not joined.
    ASSERT_EQ(engine::ObjectStore::Roots().size(), 1u);
    EXPECT_EQ(engine::ObjectStore::Roots()[0]->gameObject()->name(), "World");
}

TEST_F(SceneManagerTest, FailedImmediateLoadIsKeptAsTheLoadError) {
    Write("scene/Loading.json", R"({"objects": [{"name": "A", "tag": 3}]})");
    std::string error;
    EXPECT_FALSE(engine::SceneManager::LoadScene("Loading", &error));
    EXPECT_EQ(engine::SceneManager::loadError(), error);
    EXPECT_NE(error.find("objects[0](A).tag"), std::string::npos) << error;
    // No scene was loaded before this one, so an empty list means that the half-described A left
    // nothing behind.
    EXPECT_TRUE(engine::ObjectStore::Roots().empty());
}
