/*
 * Ties the racer components to the names that scene data uses and turns down data that they could
 * not work with. registerRacerComponents binds names to members and attaches the checks above it.
 * A check looks at one component, stops at its first finding and returns that as text, or
 * std::nullopt to accept. The icon template is the exception: its contents have to be opened
 * through the scene view, so a check of the whole scene handles it.
 */
#include "racers/racer_registration.h"

#include <string>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_view.h"
#include "racers/bot.h"
#include "racers/camera_controller.h"
#include "racers/character.h"
#include "racers/character_data.h"
#include "racers/color_blind_mark.h"
#include "racers/mini_map.h"
#include "racers/player.h"

namespace starhop {
namespace {

using platform::Refusal;

// Climbs from the child's parent to the root and compares objects by address. An object is not
// beneath itself: explosion particles placed directly on the racer's own object are refused by
// checkCharacter.
bool isBeneath(const platform::GameObject& child, const platform::GameObject& ancestor) {
    for (const platform::GameObject* at = child.transform().parent(); at;
         at = at->transform().parent())
        if (at == &ancestor)
            return true;
    return false;
}

// The velocity must be strictly positive, so 0 is refused as well. The particles are the one
// reference here that may stay empty; when set, they must belong to this racer's own hierarchy.
Refusal checkCharacter(const Character& c) {
    if (c.characterData.Velocity <= 0)
        return "characterData.Velocity is above 0, got " + std::to_string(c.characterData.Velocity);
    if (!c.spriteRenderer)
        return std::string("spriteRenderer must name the racer's skin picture");
    if (!c.trail)
        return std::string("trail must name the racer's flight trail");
    // A racer without one dies without the effect.
    if (c.explosionParticles && !isBeneath(c.explosionParticles->gameObject(), c.gameObject()))
        return "explosionParticles names object \"" + c.explosionParticles->gameObject().name() +
               "\", which is not beneath the racer";
    return std::nullopt;
}

// A delay of 0 passes; only negative values are refused.
Refusal checkBot(const Bot& bot) {
    if (bot.connectDelay < 0)
        return "connectDelay is not negative, got " + std::to_string(bot.connectDelay);
    // An empty mask selects no layer, so the bot's look ahead could never meet an obstacle.
    if (bot.layer == 0)
        return std::string("layer must select the obstacles' layer");
    // The rays start inside the bot's own collider.
    const int own = bot.gameObject().layer();
    // The mask holds one bit for each layer number. With own layer 3, a mask of 8 shifts down to 1
    // and is refused, while 16 shifts to 2, whose lowest bit is clear, and passes. The cast to
    // unsigned keeps a mask that uses the top bit from being shifted as a negative number.
    if ((static_cast<unsigned>(bot.layer) >> own) & 1u)
        return "layer must not select the racer's own layer " + std::to_string(own);
    return std::nullopt;
}

Refusal checkMiniMap(const MiniMap& map) {
    if (!map.getComponent<platform::RectTransform>())
        return std::string("needs a RectTransform on its own object: the strip");
    if (!map.iconTemplate)
        return std::string("iconTemplate must name the icon template");
    if (!map.fill)
        return std::string("fill must name the progress image");
    if (!map.pointCount)
        return std::string("pointCount must name the point counter label");
    return std::nullopt;
}

// Icons are placed through their RectTransform, which the template's root must carry.
Refusal checkIconTemplates(platform::Engine&, const platform::SceneView& scene) {
    for (const MiniMap* map : scene.components<MiniMap>()) {
        // A missing template is already reported by checkMiniMap, with a message of its own.
        if (!map->iconTemplate)
            continue;
        Refusal refused =
            scene.inspect(map->iconTemplate, [](const platform::SceneView& icon) -> Refusal {
                // The first object of the inspected template is taken as its root; a RectTransform
                // further down does not count.
                if (icon.objects().front()->getComponent<platform::RectTransform>())
                    return std::nullopt;
                return std::string("its root carries no RectTransform");
            });
        if (refused)
            return "MiniMap.iconTemplate \"" + map->iconTemplate.name() + "\": " + *refused;
    }
    return std::nullopt;
}

// A followSpeed of 0 is accepted.
Refusal checkCamera(const CameraController& camera) {
    if (!camera.player)
        return std::string("player must name the scene's Player");
    if (camera.followSpeed < 0)
        return "followSpeed is not negative, got " + std::to_string(camera.followSpeed);
    return std::nullopt;
}

}  // namespace

// The quoted names are the keys under which scene data finds types and fields. Renaming a C++
// member leaves existing scenes readable as long as its string stays the same.
void registerRacerComponents(platform::ComponentRegistry& registry) {
    registry.record<CharacterData>("CharacterData")
        .field("Velocity", &CharacterData::Velocity)
        .field("FinishColor", &CharacterData::FinishColor);

    registry.component<Character>("Character")
        .field("characterData", &Character::characterData)
        .field("spriteRenderer", &Character::spriteRenderer)
        .field("trail", &Character::trail)
        .field("iconClr", &Character::iconClr)
        .field("explosionParticles", &Character::explosionParticles)
        .check(checkCharacter);
    // Player adds no fields of its own; the ones it uses are declared on Character.
    registry.component<Player>("Player").base<Character>();
    registry.component<Bot>("Bot")
        .base<Character>()
        .field("layer", &Bot::layer)
        .field("connectDelay", &Bot::connectDelay)
        .check(checkBot);

    registry.component<CameraController>("CameraController")
        .field("player", &CameraController::player)
        .field("followSpeed", &CameraController::followSpeed)
        .field("offsetYStart", &CameraController::offsetYStart)
        .field("offsetYMain", &CameraController::offsetYMain)
        .field("offsetYPlayer", &CameraController::offsetYPlayer)
        .check(checkCamera);

    // The mark has nothing to configure, only a condition on the object that carries it.
    registry.component<ColorBlindMark>("ColorBlindMark")
        .check([](const ColorBlindMark& mark) -> Refusal {
            if (!mark.getComponent<platform::SpriteRenderer>())
                return std::string("a mark is drawn by a SpriteRenderer on its own object");
            return std::nullopt;
        });
    registry.component<MiniMap>("MiniMap")
        .field("iconTemplate", &MiniMap::iconTemplate)
        .field("fill", &MiniMap::fill)
        .field("pointCount", &MiniMap::pointCount)
        .check(checkMiniMap);
    registry.sceneCheck(checkIconTemplates);
}

}  // namespace starhop
