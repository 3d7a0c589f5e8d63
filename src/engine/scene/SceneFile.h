// Scene files (data/scene/<Name>.json): a tree of objects, each with its transform values, its
// components and their fields by name. Loading stops at the first unknown component, unknown
// field or bad value with a DataError naming the file and the key.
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
    // Read, then every {"include": "Name"} entry of an object list replaced by the objects of
    // parts/Name.json beside the scene file; messages about them name the part file.
    static nlohmann::json Load(const std::string& path);
    // Checks every object, component and field name against the registry without building.
    static void Validate(const nlohmann::json& scene, const std::string& file);
    // Creates the objects (woken only after every reference is resolved) and returns the roots.
    static std::vector<GameObject*> Build(const nlohmann::json& scene, const std::string& file);
};

} // namespace engine
