// Scene files (data/scene/<Name>.json): a tree of objects, each with its transform values, its
// components and their fields by name. Loading stops at the first unknown component, unknown
// field, bad value or reference to nothing with a DataError naming the file and the key.
//
//   { "objects": [ { "name": "Canvas", "rect": true, "active": true, "tag": "Untagged",
//                    "layer": 0, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                    "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
//                    "components": [ { "type": "Image", "color": "#FFFFFFFF" } ],
//                    "children": [ ... ] } ] }
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

class SceneFile {
public:
    // Reads and parses a scene file; throws DataError for unreadable or invalid JSON.
    static nlohmann::json Read(const std::string& path);
    // Read, then Expand.
    static nlohmann::json Load(const std::string& path);
    // Replaces every {"include": "Name"} entry of an object list by the objects of parts/Name.json
    // beside file (the only file it reads); messages about them name the part file.
    static void Expand(nlohmann::json& scene, const std::string& file);
    // Checks every object, component and field name against the registry without building.
    static void Validate(const nlohmann::json& scene, const std::string& file);
    // Everything Build would check (names, values, sprites, references, component rules), by
    // building the objects and destroying them before any of them wakes. Throws DataError.
    static void Check(const nlohmann::json& scene, const std::string& file);
    // Parse, Expand and Check of scene text: the first error's message, empty when the scene is
    // sound. Bad input never makes it throw.
    static std::string CheckText(const std::string& text, const std::string& file);
    // Creates the objects (woken only after every reference is resolved) and returns the roots.
    static std::vector<GameObject*> Build(const nlohmann::json& scene, const std::string& file);
};

} // namespace engine
