// Scene files: building objects, resolving references by path, and stopping on bad data.
#include "engine/scene/SceneFile.h"
#include "engine/core/ObjectStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataError.h"
#include "engine/ui/Image.h"
#include "fixtures/EngineFixture.h"
#include "game/core/LoadSceneController.h"

#include <fstream>

namespace {

class SceneFileTest : public EngineFixture {};

// Malformed text throws the JSON library's own exception, not DataError, so the scenes passed
// through here must be valid JSON even when their content is bad.
nlohmann::json Parse(const char* text) {
    return nlohmann::json::parse(text);
}

} // namespace

TEST_F(SceneFileTest, BuildsTheTreeWithFieldsTransformsAndActiveFlags) {
    auto roots = engine::SceneFile::Build(Parse(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [1, 2, -10],
         "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Canvas", "rect": true, "children": [
            {"name": "Logo", "rect": true, "active": false, "sizeDelta": [20, 10],
             "components": [{"type": "Image", "color": "#FF000080"}]}]}]})"),
                                          "test.json");
    // An assertion that ends the test, because roots[1] is indexed below.
    ASSERT_EQ(roots.size(), 2u);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 5.0f);
    EXPECT_EQ(cam->transform()->position(), engine::Vector3(1, 2, -10));
    // The path is relative to the Canvas transform, and the lookup has to reach a child that is
    // inactive.
    engine::Transform* logo = roots[1]->transform()->Find("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->gameObject()->activeSelf());
    auto* image = logo->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(image->color().a, 128 / 255.0f, 1e-6);
}

TEST_F(SceneFileTest, BadDataStopsLoadingNamingFileAndKey) {
    struct Case {
        const char* what;
        const char* scene;
        // Matched as a substring of the error's key, so a case may give the full path or just the
        // field name.
        const char* keyPart;
    };
    // A key is the path to the bad value: the index in the list, the object's name in parentheses,
    // then the component index and field. The two range cases are valid JSON that fits a double
    // but not the target: 1e10 is beyond a 32-bit integer, and 1e300 is beyond a float, which ends
    // near 3.4e38. In the case of the missing component, the path "A" does lead to an object, but
    // that object carries no image.
    const Case cases[] = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "objects[0](A).components[0].type"},
        {"unknown field", R"({"objects": [{"name": "A", "components":
            [{"type": "Camera", "zoom": 3}]}]})",
         "objects[0](A).components[0].zoom"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0].colour"},
        {"wrong value type", R"({"objects": [{"name": "A", "components":
            [{"type": "Camera", "orthographicSize": "big"}]}]})",
         "orthographicSize"},
        {"reference to nothing", R"({"objects": [{"name": "A", "components":
            [{"type": "LoadSceneController", "_kestrunLogoImage": "Missing/Logo"}]}]})",
         "_kestrunLogoImage"},
        {"reference to an object without the component", R"({"objects": [{"name": "A",
            "components": [{"type": "LoadSceneController", "_kestrunLogoImage": "A"}]}]})",
         "_kestrunLogoImage"},
        {"enumeration number outside the enumeration", R"({"objects": [{"name": "A",
            "rect": true, "components": [{"type": "Text", "alignment": 99}]}]})",
         "objects[0](A).components[0].alignment"},
        {"fraction for a whole number", R"({"objects": [{"name": "A", "components":
            [{"type": "SpriteRenderer", "sortingOrder": 2.5}]}]})",
         "sortingOrder"},
        {"whole number out of range", R"({"objects": [{"name": "A", "layer": 1e10}]})",
         "objects[0](A).layer"},
        {"number too large for a float", R"({"objects": [{"name": "A", "position": [0, 1e300]}]})",
         "objects[0](A).position"},
        {"rect flag that is not true or false", R"({"objects": [{"name": "A", "rect": 5}]})",
         "objects[0](A).rect"},
        {"sprite that does not exist", R"({"objects": [{"name": "A", "components":
            [{"type": "SpriteRenderer", "sprite": "NoSuchSprite"}]}]})",
         "objects[0](A).components[0].sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Check finds what Build finds, and neither leaves anything of the scene behind.
        for (bool build : {false, true}) {
            // Only DataError is caught, so an exception of another type leaves the loop and fails
            // the test.
            try {
                if (build) {
                    engine::SceneFile::Build(Parse(c.scene), "data/scene/Test.json");
                } else {
                    engine::SceneFile::Check(Parse(c.scene), "data/scene/Test.json");
                }
                // Reached only when the bad scene was accepted without an exception.
                ADD_FAILURE() << (build ? "built" : "checked");
            } catch (const engine::DataError& e) {
                EXPECT_EQ(e.file(), "data/scene/Test.json");
                EXPECT_NE(e.key().find(c.keyPart), std::string::npos) << e.key();
            }
            // Objects made before the error was met must be gone again. The store is shared, so
            // leftovers would also fail the passes that follow.
            EXPECT_TRUE(engine::ObjectStore::Roots().empty());
        }
    }
}

// Here Load does the parsing, so it must turn the parser's exception into a DataError that carries
// the path it was given.
TEST_F(SceneFileTest, TextThatIsNoJsonIsADataErrorNamingTheFile) {
    const char* texts[] = {
        R"({"objects": [)",
        R"({"objects": [{"name": "A", "layer": 1e400}]})", // no double holds it
    };
    const std::string path = (_saveDir / "Bad.json").string();
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load opens the file. Each pass overwrites the previous text.
        std::ofstream(path) << text;
        try {
            engine::SceneFile::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), path);
        }
    }
}

// The logo reference points to an object later in the file, so Check has to resolve references
// across the whole scene and still leave nothing in the store.
TEST_F(SceneFileTest, CheckOfASoundSceneBuildsNothingAndWakesNothing) {
    const char* scene = R"({"objects": [
        {"name": "Ctrl", "components": [{"type": "LoadSceneController",
                                         "_kestrunLogoImage": "Canvas/Logo"}]},
        {"name": "Canvas", "rect": true, "children": [
            {"name": "Logo", "rect": true, "components": [{"type": "Image"}]}]}]})";
    engine::SceneFile::Check(Parse(scene), "test.json");
    EXPECT_TRUE(engine::ObjectStore::Roots().empty());
    EXPECT_EQ(engine::ObjectStore::ComponentCount(), 0u);
    // An empty string means that no error was found.
    EXPECT_EQ(engine::SceneFile::CheckText(scene, "test.json"), "");
    // The controller claims its singleton in Awake: had the check woken it, this would be set.
    EXPECT_EQ(LoadSceneController::Instance(), nullptr);
}

// CheckText returns the error as one line made of file, key and reason. The first scene fails in
// the parser, since 1e999 is beyond a double's limit of about 1.8e308, and its key has no object
// name; the second fails on its content and its key has one.
TEST_F(SceneFileTest, CheckTextReportsParserAndBuildErrorsWithoutThrowing) {
    EXPECT_EQ(engine::SceneFile::CheckText(R"({"objects": [{"name": "A", "layer": 1e999}]})",
                                           "data/scene/Game.json"),
              "data/scene/Game.json: objects[0].layer: invalid JSON: number overflow parsing "
              "'1e999'");
    EXPECT_EQ(engine::SceneFile::CheckText(R"({"objects": [{"name": "A", "components":
        [{"type": "Nope"}]}]})",
                                           "data/scene/Game.json"),
              "data/scene/Game.json: objects[0](A).components[0].type: unknown component 'Nope'");
    // Only a non-empty result is required here, so the wording for a part that cannot be found is
    // left open.
    EXPECT_NE(engine::SceneFile::CheckText(R"({"objects": [{"include": "Missing"}]})",
                                           "/nonexistent/scene/Game.json"),
              "");
}

TEST_F(SceneFileTest, ReferencesResolveBeforeAnyAwakeRuns) {
    // LoadSceneController reads its logo reference in Awake; the logo comes later in the file.
    auto roots = engine::SceneFile::Build(Parse(R"({"objects": [
        {"name": "Ctrl", "components": [{"type": "LoadSceneController",
                                         "_kestrunLogoImage": "Canvas/Logo"}]},
        {"name": "Canvas", "rect": true, "children": [
            {"name": "Logo", "rect": true, "components": [{"type": "Image"}]}]}]})"),
                                          "test.json");
    auto* image = roots[1]->transform()->Find("Logo")->gameObject()->GetComponent<engine::Image>();
    // The scene gives the image no colour, so the zero alpha is the mark of the controller's Awake
    // having reached it through the reference. With the reference still unresolved at that point,
    // the image would have been left alone.
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

// An include names a file in the parts folder beside the main scene, without its extension. A part
// may include another from that same folder, as Top does with Inner.
TEST_F(SceneFileTest, IncludedPartsAreSplicedInAndTheirErrorsNameThePartFile) {
    auto folder = _saveDir / "scene";
    std::filesystem::create_directories(folder / "parts");
    auto write = [](const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; };
    write(folder / "Main.json", R"({"objects": [{"name": "Root", "children": [
        {"include": "Inner"}]}, {"include": "Top"}]})");
    write(folder / "parts" / "Inner.json", R"({"objects": [{"name": "Child"}]})");
    write(folder / "parts" / "Top.json", R"({"objects": [{"name": "A"}, {"include": "Inner"}]})");
    auto roots = engine::SceneFile::Build(engine::SceneFile::Load((folder / "Main.json").string()),
                                          "Main.json");
    // Root is one, and Top's include is replaced by its two entries, A and the Child that comes
    // from Inner. Inner is used twice, once as a child of Root and once at the top level.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_NE(roots[0]->transform()->Find("Child"), nullptr);
    EXPECT_EQ(roots[1]->name(), "A");
    EXPECT_EQ(roots[2]->name(), "Child");

    // Inner is rewritten after a successful load, so the second Load must read the file again to
    // see the unknown component.
    write(folder / "parts" / "Inner.json",
          R"({"objects": [{"name": "Child", "components": [{"type": "Nope"}]}]})");
    try {
        engine::SceneFile::Build(engine::SceneFile::Load((folder / "Main.json").string()),
                                 "Main.json");
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        // Build is told "Main.json", yet the error must name Inner's path, so the origin of each
        // spliced object has to survive from Load to Build.
        EXPECT_EQ(e.file(), (folder / "parts" / "Inner.json").string());
    }
}
