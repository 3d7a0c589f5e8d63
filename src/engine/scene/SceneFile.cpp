// Scene file reading, validation and building.
#include "engine/scene/SceneFile.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace engine {

namespace {

// Turns scene JSON into live objects. Expansion replaces include entries by the objects of part
// files and must come first, because validation rejects an entry that is still an include. Build
// and Check share one path: validate the names and structure, create objects and components inside
// an ObjectStore batch, then resolve references, then run the component rules. A LoadContext
// travels along with the current file and key for messages and queues the work that has to wait
// until every object exists.
const std::set<std::string>& ObjectKeys() {
    // "$file" is here because expansion stamps it on included objects; "include" is absent, so an
    // entry left unexpanded fails validation.
    static const std::set<std::string> keys = {"name",
                                               "tag",
                                               "layer",
                                               "active",
                                               "rect",
                                               "position",
                                               "rotation",
                                               "scale",
                                               "anchorMin",
                                               "anchorMax",
                                               "pivot",
                                               "sizeDelta",
                                               "anchoredPosition",
                                               "components",
                                               "children",
                                               "$file"};
    return keys;
}

// The file an object came from: its part file when it was included, else the scene file.
std::string SourceOf(const nlohmann::json& o, const std::string& file) {
    auto it = o.find("$file");
    return it != o.end() && it->is_string() ? it->get<std::string>() : file;
}

// Replaces every {"include": "Name"} entry of an object list by the objects of parts/Name.json.
void ExpandList(nlohmann::json& list, const std::string& folder, const std::string& file,
                const std::string& key, int depth) {
    // Left as it is for validation to report.
    if (!list.is_array()) {
        return;
    }
    // A new list is built because one include can yield no objects or many. Indices in messages
    // here are those of the list as written; validation later counts in the expanded one. In [A,
    // include of 3 objects, B], B is [2] here and [4] there.
    nlohmann::json expanded = nlohmann::json::array();
    for (size_t i = 0; i < list.size(); ++i) {
        nlohmann::json& entry = list[i];
        std::string where = key + "[" + std::to_string(i) + "]";
        // Only a lone "include" key counts. With any other key beside it, the entry stays and
        // validation refuses it.
        if (entry.is_object() && entry.size() == 1 && entry.contains("include")) {
            // depth grows by one for each part file and each children level entered, so a part
            // that includes itself ends in an error instead of endless recursion: includes work at
            // depths 0 to 8 and fail at 9.
            if (!entry["include"].is_string() || depth > 8) {
                throw DataError(file, where + ".include", "expected the name of a part file");
            }
            std::string partPath =
                folder + "/parts/" + entry["include"].get<std::string>() + ".json";
            nlohmann::json part = SceneFile::Read(partPath);
            if (!part.is_object() || !part.contains("objects") || !part["objects"].is_array()) {
                throw DataError(partPath, "objects", "a part file holds a list of objects");
            }
            for (auto& object : part["objects"]) {
                // An object that is itself an include must stay unstamped: a second key would stop
                // it from being recognised as one in the nested ExpandList. Existing stamps are
                // kept.
                if (object.is_object() && !object.contains("$file") &&
                    !object.contains("include")) {
                    object["$file"] = partPath;
                }
            }
            // Passes the same folder on, so includes inside a part are looked up in the scene's
            // parts directory too, not in one below the part.
            ExpandList(part["objects"], folder, partPath, "objects", depth + 1);
            for (auto& object : part["objects"]) {
                expanded.push_back(std::move(object));
            }
            continue;
        }
        if (entry.is_object() && entry.contains("children")) {
            // Expands the children in place before the entry is moved out, naming the part file in
            // messages when the entry came from one.
            ExpandList(entry["children"], folder, SourceOf(entry, file), where + ".children",
                       depth + 1);
        }
        expanded.push_back(std::move(entry));
    }
    list = std::move(expanded);
}

// Checks structure and names only; values are left to BuildObject, which in turn indexes names,
// types and fields without checks of its own and so depends on this having passed. Throws at the
// first problem.
void ValidateObject(const nlohmann::json& o, const std::string& sceneFile, const std::string& key) {
    if (!o.is_object()) {
        throw DataError(sceneFile, key, "expected an object");
    }
    // An unstamped child takes the file of its parent, because the recursion below passes this one
    // down.
    const std::string file = SourceOf(o, sceneFile);
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (ObjectKeys().count(it.key()) == 0) {
            throw DataError(file, key + "." + it.key(), "unknown object key");
        }
    }
    if (!o.contains("name") || !o["name"].is_string()) {
        throw DataError(file, key + ".name", "every object needs a name");
    }
    // Adds the object's name to the path, as in "objects[0](Canvas).children[1]"; BuildObject
    // composes its keys the same way.
    std::string where = key + "(" + o["name"].get<std::string>() + ")";
    if (o.contains("components")) {
        const auto& list = o["components"];
        if (!list.is_array()) {
            throw DataError(file, where + ".components", "expected a list");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            std::string ck = where + ".components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw DataError(file, ck + ".type", "every component needs a type");
            }
            std::string typeName = c["type"].get<std::string>();
            const ComponentRegistry::Type* type = ComponentRegistry::Find(typeName);
            if (type == nullptr) {
                throw DataError(file, ck + ".type", "unknown component '" + typeName + "'");
            }
            for (auto f = c.begin(); f != c.end(); ++f) {
                // "type" and "enabled" are handled by the loader itself and need not be registered
                // as fields.
                if (f.key() != "type" && f.key() != "enabled" && type->fields.count(f.key()) == 0) {
                    throw DataError(file, ck + "." + f.key(),
                                    "unknown field '" + f.key() + "' of component '" + typeName +
                                        "'");
                }
            }
        }
    }
    if (o.contains("children")) {
        const auto& children = o["children"];
        if (!children.is_array()) {
            throw DataError(file, where + ".children", "expected a list");
        }
        for (size_t i = 0; i < children.size(); ++i) {
            ValidateObject(children[i], file, where + ".children[" + std::to_string(i) + "]");
        }
    }
}

// Leaves out untouched when the key is absent, so callers load it with the default first. Sets
// ctx.key before reading so that a failure names this value.
template <class T>
void ReadValue(const nlohmann::json& o, const char* name, LoadContext& ctx, const std::string& key,
               T& out) {
    if (o.contains(name)) {
        ctx.key = key + "." + name;
        FieldIO<T>::Read(o[name], out, ctx);
    }
}

// Creates one object, then its components, then its children, depth first. References and
// component rules are only queued here; they run in Construct after the last object is built.
GameObject* BuildObject(const nlohmann::json& o, Transform* parent, LoadContext& ctx,
                        const std::string& key) {
    const std::string sceneFile = ctx.file;
    // Switched for this object and its subtree, so that messages and queued references name the
    // part file; put back at the end for the next sibling. After a throw it stays changed, but the
    // whole context is then dropped.
    ctx.file = SourceOf(o, sceneFile);
    std::string name = o["name"].get<std::string>();
    std::string where = key + "(" + name + ")";
    bool rect = false;
    // Read ahead of the other values because Create needs to know which kind of transform to make.
    ReadValue(o, "rect", ctx, where, rect);
    GameObject* go = GameObject::Create(name, rect);
    if (parent != nullptr) {
        go->transform()->SetParent(parent, false);
    }
    std::string tag = go->tag();
    int layer = 0;
    bool active = true;
    ReadValue(o, "tag", ctx, where, tag);
    ReadValue(o, "layer", ctx, where, layer);
    ReadValue(o, "active", ctx, where, active);
    go->set_tag(tag);
    go->set_layer(layer);
    go->SetActive(active);
    Transform* t = go->transform();
    // Starting from the transform's present values means that keys left out of the file keep them.
    Vector3 v = t->localPosition();
    ReadValue(o, "position", ctx, where, v);
    Vector3 r = t->localEulerAngles();
    ReadValue(o, "rotation", ctx, where, r);
    Vector3 s = t->localScale();
    ReadValue(o, "scale", ctx, where, s);
    t->set_localEulerAngles(r);
    t->set_localScale(s);
    // A rect is placed by its anchors and anchoredPosition. Its "position" was still read above,
    // so a malformed one fails, but it is not applied.
    if (auto* rt = t->gameObject()->rectTransform()) {
        Vector2 a = rt->anchorMin(), b = rt->anchorMax(), p = rt->pivot(), sd = rt->sizeDelta();
        Vector2 ap = rt->anchoredPosition();
        ReadValue(o, "anchorMin", ctx, where, a);
        ReadValue(o, "anchorMax", ctx, where, b);
        ReadValue(o, "pivot", ctx, where, p);
        ReadValue(o, "sizeDelta", ctx, where, sd);
        ReadValue(o, "anchoredPosition", ctx, where, ap);
        rt->set_anchorMin(a);
        rt->set_anchorMax(b);
        rt->set_pivot(p);
        rt->set_sizeDelta(sd);
        rt->set_anchoredPosition(ap);
    } else {
        t->set_localPosition(v);
    }
    if (o.contains("components")) {
        const auto& list = o["components"];
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            std::string typeName = c["type"].get<std::string>();
            const ComponentRegistry::Type* type = ComponentRegistry::Find(typeName);
            std::unique_ptr<Component> component = type->make();
            std::string ck = where + ".components[" + std::to_string(i) + "]";
            // JSON objects iterate in sorted key order, not file order, so no field may count on
            // another having been set before it.
            for (auto f = c.begin(); f != c.end(); ++f) {
                ctx.key = ck + "." + f.key();
                if (f.key() == "type") {
                    continue;
                }
                if (f.key() == "enabled") {
                    bool enabled = true;
                    FieldIO<bool>::Read(f.value(), enabled, ctx);
                    component->set_enabled(enabled);
                    continue;
                }
                // at() cannot miss, since validation looked up the same field name in the same
                // type.
                type->fields.at(f.key()).read(*component, f.value(), ctx);
            }
            // Taken before ownership passes to Attach. Moving the unique_ptr leaves the component
            // at its address, which this pointer and the queued references into its fields rely
            // on.
            const Component* built = component.get();
            // file and ck are captured by value: by the time the check runs, ctx.file has moved on
            // and ck is gone.
            ctx.pendingChecks.push_back([type, built, file = ctx.file, ck] {
                for (const auto& check : type->checks) {
                    auto [field, problem] = check(*built);
                    // An empty key means that the rule is met; the first broken rule ends the
                    // load.
                    if (!field.empty()) {
                        throw DataError(file, ck + "." + field, problem);
                    }
                }
            });
            // Attached only once its fields and enabled flag are set; references are still
            // unresolved at this point.
            go->Attach(std::move(component), typeName);
        }
    }
    if (o.contains("children")) {
        const auto& children = o["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            BuildObject(children[i], t, ctx, where + ".children[" + std::to_string(i) + "]");
        }
    }
    ctx.file = sceneFile;
    return go;
}

// Destroys, unwoken, every root that is not in before.
void DestroyAddedRoots(const std::vector<Transform*>& before) {
    // Works on its own copy of the list, because destroying a root changes the store's.
    std::vector<Transform*> after = ObjectStore::Roots();
    for (Transform* root : after) {
        if (std::find(before.begin(), before.end(), root) == before.end()) {
            ObjectStore::DestroyImmediate(root->gameObject());
        }
    }
}

// Builds the objects of a validated scene inside one batch. Unless keep is set, or when any value
// fails, everything built is destroyed again before a single component has woken.
std::vector<GameObject*> Construct(const nlohmann::json& scene, const std::string& file,
                                   bool keep) {
    // Runs before the batch opens, so a failure here has nothing to undo.
    SceneFile::Validate(scene, file);
    std::vector<GameObject*> roots;
    LoadContext ctx;
    ctx.file = file;
    // Searches only the roots of this scene, never other objects in the store. "Canvas/Logo" takes
    // the first root named "Canvas" and looks for "Logo" below it; a later root of the same name
    // is not tried.
    ctx.findPath = [&roots](const std::string& path) -> GameObject* {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name() == head) {
                if (slash == std::string::npos) {
                    return root;
                }
                Transform* t = root->transform()->Find(path.substr(slash + 1));
                return t == nullptr ? nullptr : t->gameObject();
            }
        }
        return nullptr;
    };
    // Remembered so that cleanup can tell new roots from old. The roots list would not do: when
    // BuildObject throws halfway, its object is in the store but was never added to that list.
    const std::vector<Transform*> before = ObjectStore::Roots();
    ObjectStore::BeginBatch();
    try {
        const auto& objects = scene["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            roots.push_back(
                BuildObject(objects[i], nullptr, ctx, "objects[" + std::to_string(i) + "]"));
        }
        // Every object exists by now, so a reference may point to one that comes later in the
        // file. The checks follow because they may look at the referenced objects.
        for (auto& resolve : ctx.pendingRefs) {
            resolve();
        }
        for (auto& check : ctx.pendingChecks) {
            check();
        }
    } catch (...) {
        // Must come before EndBatch, or components of the failed scene would wake. The batch still
        // has to be closed before the error goes on.
        DestroyAddedRoots(before);
        ObjectStore::EndBatch();
        throw;
    }
    if (!keep) {
        DestroyAddedRoots(before);
        // These pointers now refer to destroyed objects and must not be returned.
        roots.clear();
    }
    ObjectStore::EndBatch();
    return roots;
}

} // namespace

nlohmann::json SceneFile::Read(const std::string& path) {
    return DataFile::Read(path);
}

// Expands includes but does not validate; Build and Check do that.
nlohmann::json SceneFile::Load(const std::string& path) {
    nlohmann::json scene = Read(path);
    Expand(scene, path);
    return scene;
}

void SceneFile::Expand(nlohmann::json& scene, const std::string& file) {
    // Anything else is passed over silently, leaving the error to Validate.
    if (scene.is_object() && scene.contains("objects")) {
        std::string folder = std::filesystem::path(file).parent_path().string();
        // A bare file name such as "Level.json" has an empty parent path; without the "." its
        // parts would be sought in "/parts" at the root of the file system.
        ExpandList(scene["objects"], folder.empty() ? "." : folder, file, "objects", 0);
    }
}

void SceneFile::Validate(const nlohmann::json& scene, const std::string& file) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        throw DataError(file, "objects", "a scene file holds a list of objects");
    }
    for (auto it = scene.begin(); it != scene.end(); ++it) {
        if (it.key() != "objects") {
            throw DataError(file, it.key(), "unknown scene key");
        }
    }
    const auto& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        ValidateObject(objects[i], file, "objects[" + std::to_string(i) + "]");
    }
}

// Expects includes to be expanded already. On failure it throws and leaves none of the scene's
// objects behind.
std::vector<GameObject*> SceneFile::Build(const nlohmann::json& scene, const std::string& file) {
    return Construct(scene, file, true);
}

// Really builds the scene and destroys it again, since bad values, missing reference targets and
// broken rules only show while building. Component constructors and field readers therefore run.
void SceneFile::Check(const nlohmann::json& scene, const std::string& file) {
    Construct(scene, file, false);
}

// Returns the first problem's message, or an empty string when there is none. The text comes from
// memory and file serves for messages and for locating the parts folder, but included parts are
// read from disk. Exceptions other than DataError pass through.
std::string SceneFile::CheckText(const std::string& text, const std::string& file) {
    try {
        nlohmann::json scene = DataFile::Parse(text, file);
        Expand(scene, file);
        Check(scene, file);
        return {};
    } catch (const DataError& e) {
        return e.what();
    }
}

} // namespace engine
