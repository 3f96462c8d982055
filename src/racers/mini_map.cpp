/*
 * Keeps a list that ties each racer to its icon and turns a progress fraction into a height on the
 * strip. The static operations reach the strip through the class-wide instance and return early
 * when there is none. CreateIcon adds an entry, UpdatePosition and HideShowIcon find it again by
 * the racer's address, and RemoveIcon takes it out. Late in the frame onLateFrame picks the
 * picture of each listed icon. Loose icons stay outside the list and are moved through PlaceIcon.
 */
#include "racers/mini_map.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/engine.h"
#include "racers/character.h"
#include "racers/color_blind_mark.h"
#include "windows/accessibility.h"

namespace starhop {
namespace {

constexpr float kPlayerIconScale = 1.4f;

MiniMap* theMap() {
    return MiniMap::instance.get();
}

}  // namespace

CharacterIcon::CharacterIcon(Character& racer, platform::GameObject& iconObject)
    : owner(&racer),
      icon(&iconObject),
      rectTr(iconObject.getComponent<platform::RectTransform>()),
      image(iconObject.getComponent<platform::Image>()) {}

void MiniMap::onCreated() {
    instance = this;
    rectTr = getComponent<platform::RectTransform>();
    assert(rectTr && "the scene data was checked to give the strip a RectTransform");
}

// The picture is chosen anew on each late frame, so switching the assistance needs no event to
// reach the icons. An entry whose racer or image is gone is skipped, and a racer without a mark
// falls back to the template's picture.
void MiniMap::onLateFrame() {
    const bool marked = Accessibility::colorBlindAssistShown;
    for (const CharacterIcon& entry : characterIcons) {
        const Character* owner = entry.owner.get();
        platform::Image* image = entry.image.get();
        if (!owner || !image)
            continue;
        const platform::Sprite* mark = marked ? ColorBlindMark::Of(owner->gameObject()) : nullptr;
        image->sprite = mark ? *mark : plainIcon_;
    }
}

CharacterIcon* MiniMap::Find(const Character& owner) {
    for (CharacterIcon& entry : characterIcons)
        if (entry.owner.get() == &owner)
            return &entry;
    return nullptr;
}

void MiniMap::CreateIcon(Character& owner, platform::Color color, bool isPlayer) {
    MiniMap* map = theMap();
    if (!map)
        return;
    platform::Image& image = map->iconTemplate.instantiate(&map->gameObject());
    // Read from the fresh clone, before onLateFrame can put a mark's shape on it, so this is the
    // picture to return to.
    map->plainIcon_ = image.sprite;
    image.color = color;
    map->characterIcons.emplace_back(owner, image.gameObject());
    if (isPlayer) {
        image.transform().setLocalScale({kPlayerIconScale, kPlayerIconScale, kPlayerIconScale});
        map->playerIcon_ = &image.gameObject();
    } else if (platform::GameObject* player = map->playerIcon_.get()) {
        // The strip draws its children in order: the player's icon goes last again.
        player->transform().setAsLastSibling();
    }
    // The flag is false even for the player, so this sets the icon's height and leaves the fill
    // alone.
    UpdatePosition(0, owner, false);
}

void MiniMap::RemoveIcon(Character& owner) {
    MiniMap* map = theMap();
    if (!map)
        return;
    auto& icons = map->characterIcons;
    auto entry = std::find_if(icons.begin(), icons.end(),
                              [&](const CharacterIcon& e) { return e.owner.get() == &owner; });
    if (entry == icons.end())
        return;
    // The icon is reached through the entry, so it is destroyed before the entry is erased.
    if (platform::GameObject* icon = entry->icon.get())
        platform::engine().destroy(*icon);
    icons.erase(entry);
}

void MiniMap::HideShowIcon(Character& owner, bool value) {
    MiniMap* map = theMap();
    if (!map)
        return;
    if (CharacterIcon* entry = map->Find(owner); entry && entry->icon)
        entry->icon->setActive(value);
}

void MiniMap::UpdatePosition(float value, Character& owner, bool isPLayer) {
    MiniMap* map = theMap();
    if (!map)
        return;
    CharacterIcon* entry = map->Find(owner);
    if (!entry || !entry->icon)
        return;
    const platform::Rect strip = map->rectTr->rect();
    const platform::Vec3 bottom{0, strip.yMin, 0};
    const platform::Vec3 top{0, strip.yMax, 0};
    // A racer can be farther from the start than the finish is, so 1.2 is held at 1. On a strip
    // from -200 to 200, a value of 0.25 gives -200 + 400 * 0.25 = -100.
    const float shown = std::clamp(value, 0.0f, 1.0f);
    // A fill is a fraction of the picture, so it is limited like the icon.
    if (isPLayer && map->fill)
        map->fill->fillAmount = shown;
    entry->icon->transform().setLocalPosition(bottom + (top - bottom) * shown);
}

// No entry is made, so onLateFrame leaves this icon's picture alone and RemoveIcon cannot find it.
platform::GameObject* MiniMap::CreateLooseIcon(platform::Color color) {
    MiniMap* map = theMap();
    if (!map)
        return nullptr;
    platform::Image& image = map->iconTemplate.instantiate(&map->gameObject());
    image.color = color;
    if (platform::GameObject* player = map->playerIcon_.get())
        player->transform().setAsLastSibling();
    PlaceIcon(image.gameObject(), 0);
    return &image.gameObject();
}

void MiniMap::PlaceIcon(platform::GameObject& icon, float value) {
    MiniMap* map = theMap();
    if (!map)
        return;
    const platform::Rect strip = map->rectTr->rect();
    const platform::Vec3 bottom{0, strip.yMin, 0};
    const platform::Vec3 top{0, strip.yMax, 0};
    icon.transform().setLocalPosition(bottom + (top - bottom) * std::clamp(value, 0.0f, 1.0f));
}

void MiniMap::UpdatePointsCount(int current, int max) {
    MiniMap* map = theMap();
    if (!map || !map->pointCount)
        return;
    // Index 0 on a path of 12 points reads "1 / 12".
    map->pointCount->text = std::to_string(current + 1) + " / " + std::to_string(max);
}

}  // namespace starhop
