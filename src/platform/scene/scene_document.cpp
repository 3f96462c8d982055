/*
 * Turns the JSON tree of a scene or template into a SceneDocument and throws at the first fault.
 * One Parser reads the main file and then the included ones, appending to a single object list and
 * id table. Each object is read into an entry, its parent is looked up among the objects stored so
 * far, its components are read, and only then are its ids placed and the entry stored. Component
 * fields are moved out of the JSON, so a tree can be parsed only once.
 */
#include "platform/scene/scene_document.h"

#include <array>
#include <set>

#include "platform/scene/field_codec.h"
#include "platform/scene/scene_error.h"

namespace platform {
namespace {

// The message for a bad layer spells out the top value, 31, so it has to change together with this
// count.
constexpr int kLayerCount = 32;

// A new object key has to be added here as well as read in parseObject, or a file that uses it is
// refused.
constexpr std::array kObjectKeys{"id",     "name",      "tag",       "layer",
                                 "active", "parent",    "position",  "rotation",
                                 "scale",  "keepAlive", "components"};
constexpr std::array kComponentKeys{"type", "id", "fields"};

// Without this a misspelt key, such as "postion", would pass unnoticed and leave the object at its
// default place.
template <std::size_t count>
void refuseUnknownKeys(const nlohmann::json& object, const std::array<const char*, count>& known,
                       FieldContext& at) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* name : known)
            found = found || key == name;
        if (!found) {
            auto step = at.member(key);
            at.fail("unknown key");
        }
    }
}

// A missing key leaves out as it was, so the defaults set in the entry stand. A null is not taken
// as missing: it goes to the codec like other values.
template <class T>
void readIfPresent(const nlohmann::json& object, const char* key, T& out, FieldContext& at) {
    auto it = object.find(key);
    if (it == object.end())
        return;
    auto step = at.member(key);
    FieldCodec<T>::read(*it, out, at);
}

std::string objectLabel(const ObjectEntry& entry) {
    if (!entry.id.empty())
        return "object " + platform::quoted(entry.id);
    return "objects[" + std::to_string(entry.indexInFile) + "] " + platform::quoted(entry.name);
}

class Parser {
public:
    Parser(SceneDocument& document) : document_(document) {}

    void parse(nlohmann::json& root, const std::vector<DocumentFile>& included) {
        parseFile(root, document_.file, true);
        for (const DocumentFile& part : included)
            parseFile(part.root, part.file, false);
        if (document_.kind == DocumentKind::Template && document_.objects.empty())
            FieldContext(document_.file + ": ").fail("a template needs at least its root object");
    }

private:
    void parseFile(nlohmann::json& root, const std::string& file, bool isMain) {
        file_ = file;
        FieldContext top(file_ + ": ");
        if (!root.is_object())
            top.fail(expected("an object with \"objects\"", root));
        {
            auto step = top.member("objects");
            auto objects = root.find("objects");
            if (objects == root.end())
                top.fail("missing");
            if (!objects->is_array())
                top.fail(expected("an array of objects", *objects));
            for (std::size_t i = 0; i < objects->size(); ++i)
                parseObject((*objects)[i], i);
        }
        // The scene's loader has read and checked the list of included files.
        bool mayInclude = isMain && document_.kind == DocumentKind::Scene;
        for (const auto& [key, value] : root.items())
            if (key != "objects" && !(key == "include" && mayInclude)) {
                auto step = top.member(key);
                top.fail(key == "include" ? "only a scene's main file includes others"
                                          : "unknown key");
            }
    }

    void parseObject(nlohmann::json& value, std::size_t index) {
        bool isTemplate = document_.kind == DocumentKind::Template;
        FieldContext at(file_ + ": objects[" + std::to_string(index) + "], ");
        if (!value.is_object())
            at.fail(expected("an object", value));
        ObjectEntry entry;
        entry.file = file_;
        entry.indexInFile = index;
        readIfPresent(value, "id", entry.id, at);
        if (value.contains("id") && entry.id.empty())
            at.fail("an id is not empty");
        // The default goes in before "name" is read, so a given name replaces it. With id
        // "generator" and no name the object is called generator; with neither it is GameObject.
        entry.name = entry.id.empty() ? "GameObject" : entry.id;
        readIfPresent(value, "name", entry.name, at);
        const std::string where = file_ + ": " + objectLabel(entry) + ", ";
        at = FieldContext(where);
        refuseUnknownKeys(value, kObjectKeys, at);
        // Claimed before the parent is looked up, so an object that names itself as parent is
        // already known by id but not yet placed, and parentOf refuses it with the fuller message.
        claimId(entry.id, at);

        readIfPresent(value, "tag", entry.tag, at);
        readIfPresent(value, "layer", entry.layer, at);
        if (entry.layer < 0 || entry.layer >= kLayerCount) {
            auto step = at.member("layer");
            at.fail("a layer is from 0 to 31, got " + std::to_string(entry.layer));
        }
        readIfPresent(value, "active", entry.active, at);
        readIfPresent(value, "position", entry.position, at);
        readIfPresent(value, "rotation", entry.rotation, at);
        readIfPresent(value, "scale", entry.scale, at);
        readIfPresent(value, "keepAlive", entry.keepAlive, at);
        if (entry.keepAlive && isTemplate) {
            auto step = at.member("keepAlive");
            at.fail("only scene objects are kept alive; a clone goes with its scene");
        }
        entry.parent = parentOf(value, document_.objects.size(), at);
        if (auto components = value.find("components"); components != value.end()) {
            auto step = at.member("components");
            if (!components->is_array())
                at.fail(expected("an array of components", *components));
            for (std::size_t i = 0; i < components->size(); ++i)
                entry.components.push_back(parseComponent((*components)[i], where, i));
        }
        // Has to come before the push: placeIds takes the list's size as this object's index, and
        // the move empties the entry.
        placeIds(entry);
        document_.objects.push_back(std::move(entry));
    }

    // Gives the parent's index in the document, or -1 for a root; null counts as a missing key. In
    // a template the first object alone is a root, which makes it a single tree.
    int parentOf(const nlohmann::json& value, std::size_t index, FieldContext& at) {
        auto it = value.find("parent");
        bool isTemplate = document_.kind == DocumentKind::Template;
        if (it == value.end() || it->is_null()) {
            if (isTemplate && index > 0)
                at.fail("every object of a template but the first has a parent in it");
            return -1;
        }
        auto step = at.member("parent");
        if (isTemplate && index == 0)
            at.fail("the first object of a template is its root and has no parent");
        std::string_view id = readId(*it, at);
        // Only ids of objects already stored, and of their components, are found, so a parent's
        // index is lower than its child's and the tree can have no cycle.
        const IdPlace* parent = document_.findId(id);
        if (parent && !parent->component)
            return static_cast<int>(parent->object);
        // An id claimed but not found as an object belongs to a component or to this very object.
        if (ids_.contains(id))
            at.fail(platform::quoted(id) +
                    " is a component or a later object; a parent is an object " +
                    "that comes before its children");
        at.fail("no object with id " + platform::quoted(id) + " comes before this one");
    }

    ComponentEntry parseComponent(nlohmann::json& value, const std::string& where,
                                  std::size_t index) {
        FieldContext at(where);
        auto list = at.member("components");
        auto place = at.element(index);
        if (!value.is_object())
            at.fail(expected("an object with \"type\"", value));
        auto type = value.find("type");
        if (type == value.end())
            at.fail("a component needs a \"type\"");
        // The string test comes first because get_ref throws the JSON library's own error on
        // another type, without the file and object.
        if (!type->is_string() || type->get_ref<const std::string&>().empty())
            at.fail("\"type\" " + expected("a component type name", *type));
        ComponentEntry entry;
        entry.type = type->get<std::string>();

        // From here on messages name the component by its type, as the build does.
        FieldContext of(where);
        auto named = of.member(entry.type);
        refuseUnknownKeys(value, kComponentKeys, of);
        readIfPresent(value, "id", entry.id, of);
        if (value.contains("id") && entry.id.empty())
            of.fail("an id is not empty");
        // Objects and components share one set of ids, so a component cannot reuse an object's id.
        claimId(entry.id, of);
        if (auto fields = value.find("fields"); fields != value.end()) {
            if (!fields->is_object())
                of.fail("\"fields\" " + expected("an object of fields by name", *fields));
            entry.fields = std::move(*fields);
        }
        return entry;
    }

    // The object's ids, and its components' places, once the object has been read whole.
    void placeIds(ObjectEntry& entry) {
        const std::size_t object = document_.objects.size();
        // Places run through the whole document: if the first object has two components, the
        // second object's firstComponent is 2. An object without components gets the place the
        // next component will take.
        entry.firstComponent = document_.componentCount;
        if (!entry.id.empty())
            document_.ids.emplace(entry.id, IdPlace{.object = object, .component = std::nullopt});
        for (const ComponentEntry& component : entry.components) {
            if (!component.id.empty())
                document_.ids.emplace(
                    component.id, IdPlace{.object = object, .component = document_.componentCount});
            ++document_.componentCount;
        }
    }

    void claimId(const std::string& id, FieldContext& at) {
        if (id.empty())
            return;
        if (!ids_.emplace(id).second)
            at.fail("the id " + platform::quoted(id) + " is used twice in the " +
                    (file_ == document_.file ? "file" : "scene"));
    }

    SceneDocument& document_;
    std::string file_;
    // Holds an id as soon as it is claimed, while document_.ids holds it only once its object is
    // read whole; parentOf needs both. The transparent comparison allows a lookup by string_view.
    std::set<std::string, std::less<>> ids_;
};

}  // namespace

const IdPlace* SceneDocument::findId(std::string_view id) const {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : &it->second;
}

std::string SceneDocument::objectLabel(std::size_t index) const {
    // Qualified because the member of the same name hides the free function.
    return platform::objectLabel(objects[index]);
}

std::string SceneDocument::placeOf(std::size_t index) const {
    return objects[index].file + ": " + objectLabel(index);
}

SceneDocument parseSceneDocument(nlohmann::json& root, std::string name, std::string file,
                                 DocumentKind kind, const std::vector<DocumentFile>& included) {
    SceneDocument document;
    document.name = std::move(name);
    document.file = std::move(file);
    document.kind = kind;
    // The file and kind must be set by now: the parser uses the file in messages and the kind to
    // choose the rules for parents, includes and keepAlive.
    Parser(document).parse(root, included);
    return document;
}

}  // namespace platform
