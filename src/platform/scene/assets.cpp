/*
 * Reads asset catalogues and scene documents as JSON from one root folder and hands out what they
 * name. Sprites, sounds and colours are each loaded as a whole catalogue at the first lookup,
 * while scenes and templates are parsed one at a time when asked for; all of these are then kept,
 * so later calls do not read the disk again. Names are checked before they become paths, and
 * readJson turns a missing or malformed file into a SceneError that names it. The field readers
 * carry a FieldContext that says which file and entry a fault lies in.
 */
#include "platform/scene/assets.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "platform/json_text.h"
#include "platform/outside_limits.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_error.h"
#include "platform/text_file.h"

namespace platform {
namespace {

// Names become paths under the assets directory; nothing may lead out of it.
bool isSafeName(std::string_view name) {
    // A leading slash makes a path absolute, and joining an absolute path to a folder with the
    // path operator / drops the folder.
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    // The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8 text
    // can be. Backslashes and colons are refused along with everything else not listed.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' ||
              c == '.' || c == ' '))
            return false;
    // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a", while "v1.2"
    // passes.
    return name.find("..") == std::string_view::npos;
}

// Guards the walks over items() that follow: on an array, items() would give the indexes as keys,
// and they would pass for names.
const nlohmann::json& requireObject(const nlohmann::json& value, FieldContext& at,
                                    std::string_view what) {
    if (!value.is_object())
        at.fail(expected(what, value));
    return value;
}

// Without this a misspelt optional key, such as "pixelPerUnit", would go unnoticed and the default
// would stand in its place. The entry must already be known to be an object.
void refuseKeysBut(const nlohmann::json& entry, std::initializer_list<std::string_view> known,
                   FieldContext& at) {
    for (const auto& [key, value] : entry.items()) {
        bool found = false;
        for (std::string_view name : known)
            found = found || key == name;
        if (!found) {
            auto step = at.member(key);
            at.fail("unknown key");
        }
    }
}

// A picture or a sound file, named from the assets directory and lying inside it.
std::string readOptionalFile(const nlohmann::json& entry, FieldContext& at) {
    // A missing key and an empty name both come back as an empty string and are accepted. Whether
    // the named file exists is not tested here.
    std::string file;
    if (auto it = entry.find("file"); it != entry.end()) {
        auto step = at.member("file");
        FieldCodec<std::string>::read(*it, file, at);
        if (!file.empty() && !isSafeName(file))
            at.fail(
                expected("a path inside the assets folder (letters, digits, _ - . / and "
                         "spaces, leading nowhere outside it)",
                         *it));
    }
    return file;
}

// A list of file names in a folder, each usable and none twice.
std::vector<std::string> readNameList(const nlohmann::json& list, FieldContext& at,
                                      const char* what) {
    std::vector<std::string> names;
    FieldCodec<std::vector<std::string>>::read(list, names, at);
    // Serves only to spot repeats; the names themselves keep the order of the file. For a, b, a
    // the third insert reports false and the fault points at element 2.
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto step = at.element(i);
        if (!isSafeName(names[i]))
            at.fail(expected(std::string("a ") + what + " name", names[i]));
        if (!seen.insert(names[i]).second)
            at.fail("the " + std::string(what) + " " + platform::quoted(names[i]) +
                    " is listed twice");
    }
    return names;
}

}  // namespace

// The environment variable is read at each call and wins over the path compiled in through the
// macro of the same name. An empty value counts as not set.
std::filesystem::path assetsDirectory() {
    const char* named = std::getenv("STARHOP_ASSETS_DIR");
    return named && *named ? std::filesystem::path(named)
                           : std::filesystem::path(STARHOP_ASSETS_DIR);
}

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

// Messages show a path from the root's last folder on: the root "/games/hop/assets" with
// "sprites.json" gives "assets/sprites.json".
std::string Assets::displayName(std::string_view relative) const {
    std::filesystem::path shown = root_.filename();
    // A root written with a trailing slash has an empty filename; its parent path is the same
    // folder without the slash.
    if (shown.empty())
        shown = root_.parent_path().filename();
    return (shown / relative).generic_string();
}

// Comes back empty only when optional is true and there is no such file. Other failures to read or
// parse throw, which is why callers that pass false dereference the result without a test.
std::optional<nlohmann::json> Assets::readJson(const std::string& relative, bool optional) const {
    const Loaded<std::string> text = readTextFile(root_ / relative);
    if (!text) {
        // A file that exists but cannot be read is a fault even where the file is optional;
        // otherwise a whole catalogue would quietly count as empty.
        if (optional && !std::filesystem::exists(root_ / relative))
            return std::nullopt;
        const std::string more = text.error() == "missing" ? "" : " (" + text.error() + ")";
        throw SceneError(displayName(relative) + ": the file is missing or cannot be read" + more);
    }
    if (std::optional<nlohmann::json> document = parseWellFormedJson(*text))
        return document;
    // A text that the quick reader does not take goes the long way, to be refused with the
    // fault it has. The nesting is checked before the parse: every later walk of the document
    // (a copy, a scene build) recurses.
    if (const std::optional<std::string> fault = jsonNestingFault(*text))
        throw SceneError(displayName(relative) + ": " + *fault);
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, and also a number too large for a double (out_of_range).
        throw SceneError(displayName(relative) + ": not valid JSON: " + e.what());
    }
}

void Assets::loadSprites() {
    ByName<SpriteAsset> sprites;
    const std::string file = "sprites.json";
    if (auto catalogue = readJson(file, true)) {
        FieldContext top(displayName(file) + ": ");
        requireObject(*catalogue, top, "an object of sprites by name");
        for (const auto& [name, entry] : catalogue->items()) {
            FieldContext at(displayName(file) + ": sprite " + platform::quoted(name) + ", ");
            requireObject(entry, at, "an object with \"size\"");
            refuseKeysBut(entry, {"file", "size", "pixelsPerUnit"}, at);
            SpriteAsset sprite{.name = name, .file = readOptionalFile(entry, at)};
            {
                auto step = at.member("size");
                auto size = entry.find("size");
                // The code after a fault relies on fail not returning: here the next read would
                // dereference end().
                if (size == entry.end())
                    at.fail("missing");
                std::vector<int> pixels;
                FieldCodec<std::vector<int>>::read(*size, pixels, at);
                // The count is tested first, so that both elements exist when they are compared.
                // [64, 32] passes; [64] and [64, 0] do not.
                if (pixels.size() != 2 || pixels[0] <= 0 || pixels[1] <= 0)
                    at.fail(expected("[width, height] in whole pixels above 0", *size));
                sprite.width = pixels[0];
                sprite.height = pixels[1];
            }
            // Without the key the sprite keeps the default that SpriteAsset gives it.
            if (auto ppu = entry.find("pixelsPerUnit"); ppu != entry.end()) {
                auto step = at.member("pixelsPerUnit");
                FieldCodec<float>::read(*ppu, sprite.pixelsPerUnit, at);
                if (sprite.pixelsPerUnit <= 0)
                    at.fail(expected("a number above 0", *ppu));
            }
            sprites.emplace(name, std::move(sprite));
        }
    }
    // Assigned only once the whole catalogue has been read, so a fault on the way leaves the
    // member as it was and the next lookup tries again. A missing file gives an empty catalogue,
    // which is kept like any other.
    sprites_ = std::move(sprites);
}

void Assets::loadSounds() {
    ByName<SoundAsset> sounds;
    const std::string file = "sounds.json";
    if (auto catalogue = readJson(file, true)) {
        FieldContext top(displayName(file) + ": ");
        requireObject(*catalogue, top, "an object of sounds by name");
        for (const auto& [name, entry] : catalogue->items()) {
            FieldContext at(displayName(file) + ": sound " + platform::quoted(name) + ", ");
            requireObject(entry, at, "an object with \"file\"");
            refuseKeysBut(entry, {"file"}, at);
            // The key "file" may be left out: an entry {} still makes a sound that can be found by
            // name, with an empty file name.
            sounds.emplace(name, SoundAsset{.name = name, .file = readOptionalFile(entry, at)});
        }
    }
    sounds_ = std::move(sounds);
}

void Assets::loadColors() {
    ByName<Color> colors;
    const std::string file = "colors.json";
    if (auto catalogue = readJson(file, true)) {
        FieldContext top(displayName(file) + ": ");
        requireObject(*catalogue, top, "an object of colours by name");
        for (const auto& [name, entry] : catalogue->items()) {
            // No comma ends this context, unlike that of sprites and sounds, because the fault
            // lies in the entry itself and no field name follows.
            FieldContext at(displayName(file) + ": colour " + platform::quoted(name));
            // A catalogue colour is spelled out; one colour naming another would be a loop.
            if (!entry.is_array())
                at.fail(expected("[r, g, b, a] from 0 to 1", entry));
            Color color;
            FieldCodec<Color>::read(entry, color, at);
            colors.emplace(name, color);
        }
    }
    colors_ = std::move(colors);
}

// The pointer leads into the kept catalogue and must not be used after that catalogue is gone. An
// unknown name gives null, but a faulty catalogue file throws.
const SpriteAsset* Assets::findSprite(std::string_view name) {
    if (!sprites_)
        loadSprites();
    auto it = sprites_->find(name);
    return it == sprites_->end() ? nullptr : &it->second;
}

const SoundAsset* Assets::findSound(std::string_view name) {
    if (!sounds_)
        loadSounds();
    auto it = sounds_->find(name);
    return it == sounds_->end() ? nullptr : &it->second;
}

// Gives a copy, so unlike a found sprite or sound the result does not depend on the catalogue
// staying in place.
std::optional<Color> Assets::findColor(std::string_view name) {
    if (!colors_)
        loadColors();
    auto it = colors_->find(name);
    return it == colors_->end() ? std::nullopt : std::optional<Color>(it->second);
}

// For callers that cannot go on without the sprite: an unknown name throws here, where findSprite
// answers with null.
Sprite Assets::sprite(std::string_view name) {
    const SpriteAsset* found = findSprite(name);
    if (!found)
        throw SceneError(displayName("sprites.json") + ": no sprite " + platform::quoted(name));
    return Sprite(found);
}

Sound Assets::sound(std::string_view name) {
    const SoundAsset* found = findSound(name);
    if (!found)
        throw SceneError(displayName("sounds.json") + ": no sound " + platform::quoted(name));
    return Sound(found);
}

// Nothing is kept, so each call reads the file again, and a missing file throws. The names are
// checked for form and repeats, not for whether their scenes exist.
std::vector<std::string> Assets::sceneNames() {
    const std::string file = "scenes.json";
    nlohmann::json list = *readJson(file, false);
    FieldContext at(displayName(file) + ": ");
    return readNameList(list, at, "scene");
}

// Gives a path relative to the root, with subfolders allowed in the name: "scenes" and "space/one"
// make "scenes/space/one.json". A name that fails the check throws, so test it first where a plain
// no is wanted.
std::string Assets::documentPath(std::string_view folder, std::string_view name) const {
    if (!isSafeName(name))
        throw SceneError(displayName(folder) + ": \"" + std::string(name) +
                         "\" is not a usable name (letters, digits, _ - . / and spaces, " +
                         "leading nowhere outside the folder)");
    return std::string(folder) + "/" + std::string(name) + ".json";
}

// The document sits on the heap behind a unique_ptr, so the returned reference stays good when
// further scenes are added to the map.
const SceneDocument& Assets::scene(std::string_view name) {
    if (auto it = scenes_.find(name); it != scenes_.end())
        return *it->second;
    std::string relative = documentPath("scenes", name);
    nlohmann::json root = *readJson(relative, false);
    std::vector<std::string> includeNames;
    // A root that is not an object is treated as having no includes and goes on to
    // parseSceneDocument like any other.
    if (auto list = root.is_object() ? root.find("include") : root.end(); list != root.end()) {
        FieldContext at(displayName(relative) + ": ");
        auto step = at.member("include");
        includeNames = readNameList(*list, at, "scene file");
        for (std::size_t i = 0; i < includeNames.size(); ++i)
            if (includeNames[i] == name) {
                auto element = at.element(i);
                at.fail("a scene does not include its own main file");
            }
    }
    std::vector<nlohmann::json> roots;
    std::vector<DocumentFile> included;
    roots.reserve(includeNames.size());
    // Includes go one level deep here: an "include" inside one of these files is not followed.
    for (const std::string& part : includeNames)
        roots.push_back(*readJson(documentPath("scenes", part), false));
    // A second loop, run once roots has stopped growing, since a push_back that outgrows a vector
    // invalidates references to its elements.
    for (std::size_t i = 0; i < roots.size(); ++i)
        included.push_back({roots[i], displayName(documentPath("scenes", includeNames[i]))});
    // Parsed before anything enters the map, so a scene that throws is not kept and the next call
    // reads it afresh.
    auto document = std::make_unique<SceneDocument>(parseSceneDocument(
        root, std::string(name), displayName(relative), DocumentKind::Scene, included));
    return *scenes_.emplace(std::string(name), std::move(document)).first->second;
}

bool Assets::hasTemplate(std::string_view name) const {
    if (templates_.contains(name))
        return true;
    // The name is tested first because documentPath throws on a bad one, and here that should be a
    // plain false. A true answer means the file is there, not that it parses.
    return isSafeName(name) &&
           std::filesystem::is_regular_file(root_ / documentPath("templates", name));
}

const SceneDocument& Assets::templateDocument(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end())
        return *it->second;
    std::string relative = documentPath("templates", name);
    nlohmann::json root = *readJson(relative, false);
    auto document = std::make_unique<SceneDocument>(
        parseSceneDocument(root, std::string(name), displayName(relative), DocumentKind::Template));
    // Taken before the pointer is moved into the map: the move hands over ownership but leaves the
    // document where it is, so the reference still holds.
    const SceneDocument& kept = *document;
    templates_.emplace(std::string(name), std::move(document));
    return kept;
}

}  // namespace platform
