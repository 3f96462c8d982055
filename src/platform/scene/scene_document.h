#pragma once
// A scene or template file as read: its objects in file order, each with its place in the
// tree, its transform and the component types with their field values still as JSON
// (what a field value means depends on the component registry, which reads it at build).
//
//   {"objects": [ {"id": "generator", "name": "PathGenerator", "tag": "Untagged",
//                  "layer": 0, "active": true, "parent": "<id>", "position": [x, y, z],
//                  "rotation": degrees, "scale": [x, y, z], "keepAlive": false,
//                  "components": [ {"type": "PathGenerator", "id": "gen", "fields": {...}} ]} ]}
//
// A parent comes before its children. A template's first object is its root and every
// other object has a parent in the template; ids are the file's own. Only scene objects are
// kept alive across scene loads: a clone goes with the scene it joins.
//
// A scene may be split over several files: its main file lists the others under
// "include" (names of further files in the scenes folder, each {"objects": [...]}), and
// their objects follow the main file's, file after file. Ids are shared by the whole
// scene, so an included object may name a parent or a target in an earlier file.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/by_name.h"

namespace platform {

struct ComponentEntry {
    std::string type;
    std::string id;  // optional
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectEntry {
    std::string id;  // optional
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index of an earlier object; -1 for a root
    Vec3 position;    // local to the parent, as are rotation and scale
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    bool keepAlive = false;
    std::vector<ComponentEntry> components;
    std::size_t firstComponent = 0;  // the place of its first component among the document's
    std::string file;                // as messages name it: the main file or the included one
    std::size_t indexInFile = 0;
};

enum class DocumentKind { Scene, Template };

// What an id of a document names: an object, or a component by its place among all the
// components of the document, object after object.
struct IdPlace {
    std::size_t object = 0;
    std::optional<std::size_t> component;
};

struct SceneDocument {
    std::string name;
    std::string file;  // as messages name it, e.g. "assets/templates/point.json"
    DocumentKind kind = DocumentKind::Scene;
    std::vector<ObjectEntry> objects;
    std::size_t componentCount = 0;
    ByName<IdPlace> ids;

    const IdPlace* findId(std::string_view id) const;
    // How messages name object i: by its id, else by its place and name.
    std::string objectLabel(std::size_t index) const;
    // Its file and its label, as the start of a message.
    std::string placeOf(std::size_t index) const;
};

// One file of a document as read, with the name messages give it.
struct DocumentFile {
    nlohmann::json& root;
    std::string file;
};

// Throws SceneError naming the file, the object and the key at fault. `included` are the
// files the main one includes, in its order. The components' fields are moved out of the
// files' JSON, which is left for the caller to drop: a start reads every scene file once,
// and copying them doubled what it held.
SceneDocument parseSceneDocument(nlohmann::json& root, std::string name, std::string file,
                                 DocumentKind kind, const std::vector<DocumentFile>& included = {});

}  // namespace platform
