#pragma once
// The race-progress strip: every racer has a coloured icon on it that climbs from the
// bottom (the start) to the top (the finish) as the racer gets farther from the start in a
// straight line; a fill image shows the player's progress and a label the point reached.
// One per scene; racers reach it through the class-wide operations, which do nothing in a
// scene without a strip. With colour-blind assistance each icon takes the shape of its
// racer's mark (ColorBlindMark).

#include <vector>

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene/template.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace starhop {

class Character;

// One racer's icon on the strip.
struct CharacterIcon {
    CharacterIcon(Character& racer, platform::GameObject& iconObject);

    platform::Ref<Character> owner;
    platform::Ref<platform::GameObject> icon;
    platform::Ref<platform::RectTransform> rectTr;  // the icon's own
    platform::Ref<platform::Image> image;           // the icon's own, coloured and shaped
};

class MiniMap : public platform::Component {
public:
    static inline platform::ClassWideInstance<MiniMap> instance{};
    // Cloned once per racer; its root carries the image to colour and a RectTransform.
    platform::TemplateOf<platform::Image> iconTemplate;
    std::vector<CharacterIcon> characterIcons;      // in creation order
    platform::Ref<platform::Image> fill;            // the player's progress
    platform::Ref<platform::Text> pointCount;       // "point reached / points"
    platform::Ref<platform::RectTransform> rectTr;  // the strip's own

    // A new icon in `color` at the bottom of the strip; the player's is drawn larger, and
    // above the computer racers' icons, which it would otherwise hide under when level.
    static void CreateIcon(Character& owner, platform::Color color, bool isPlayer);
    static void RemoveIcon(Character& owner);
    static void HideShowIcon(Character& owner, bool value);
    // Puts the owner's icon at `value` of the strip's height, limited to bottom and top;
    // the player's call also sets the fill.
    static void UpdatePosition(float value, Character& owner, bool isPLayer);
    // An icon that stands for no racer of the race (a friend's ghost) in `color`, below the
    // player's; its caller keeps it and places it. None in a scene without a strip.
    static platform::GameObject* CreateLooseIcon(platform::Color color);
    // Puts `icon` at `value` of the strip's height, limited to bottom and top.
    static void PlaceIcon(platform::GameObject& icon, float value);
    // `current` is the index of the point reached, 0 for the start.
    static void UpdatePointsCount(int current, int max);

protected:
    void onCreated() override;
    void onLateFrame() override;

private:
    // The owner's first entry, or none.
    CharacterIcon* Find(const Character& owner);

    platform::Ref<platform::GameObject> playerIcon_;
    platform::Sprite plainIcon_;  // the template's picture, drawn without the assistance
};

}  // namespace starhop
