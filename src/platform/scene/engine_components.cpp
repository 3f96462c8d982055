/*
 * Registers the engine's own components with the names, fields, operations and value checks that
 * scene data can use. The registry's constructor calls it, so these names are taken before a
 * program adds its own. Widgets and sounds come from their own registration functions, and the
 * rest is chained here on the builders. Each check returns nothing when the values hold, or a text
 * naming the field and the value it got.
 */
#include "platform/scene/component_registry.h"

#include <sstream>

#include "platform/audio/sound_registration.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/widget_registration.h"

namespace platform {
namespace {

constexpr int kMostParticles = 1000;

// Stream formatting keeps messages short: 0.5 is shown as "0.5", where std::to_string would give
// "0.500000".
std::string shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

Refusal notNegative(float value, std::string_view field) {
    // Written as the accepted case so that NaN, which fails every comparison, is refused too. Zero
    // passes.
    if (value >= 0)
        return std::nullopt;
    return std::string(field) + " is not negative, got " + shown(value);
}

// Shapes and views need an extent: the physics engine refuses a shape without one.
Refusal above0(float value, std::string_view field) {
    if (value > 0)
        return std::nullopt;
    return std::string(field) + " is above 0, got " + shown(value);
}

}  // namespace

void registerEngineComponents(ComponentRegistry& r) {
    registerWidgetComponents(r);
    registerSoundComponents(r);
    // Fields that hold a record are filled through readRecord, which fails for a record type that
    // is not registered.
    r.record<LayerPair>("LayerPair").field("a", &LayerPair::a).field("b", &LayerPair::b);
    r.component<PhysicsLayers>("PhysicsLayers")
        .field("apart", &PhysicsLayers::apart)
        .check([](const PhysicsLayers& layers) -> Refusal {
            // Both ends of the range are allowed, and an empty list passes. The first bad pair is
            // the one reported: 3 and 32 gives "apart: layers are 0 to 31, got 3 and 32".
            for (const LayerPair& pair : layers.apart)
                if (pair.a < 0 || pair.a > 31 || pair.b < 0 || pair.b > 31)
                    return "apart: layers are 0 to 31, got " + std::to_string(pair.a) + " and " +
                           std::to_string(pair.b);
            return std::nullopt;
        });
    // Has no fields of its own, but the two shapes below name it as their base, and lookups can
    // follow that link only to a registered type.
    r.component<Collider2D>("Collider2D");
    r.component<CircleCollider2D>("CircleCollider2D")
        .base<Collider2D>()
        .field("radius", &CircleCollider2D::radius)
        .field("offset", &CircleCollider2D::offset)
        .check([](const CircleCollider2D& c) { return above0(c.radius, "radius"); });
    r.component<BoxCollider2D>("BoxCollider2D")
        .base<Collider2D>()
        .field("size", &BoxCollider2D::size)
        .field("offset", &BoxCollider2D::offset)
        .check([](const BoxCollider2D& c) -> Refusal {
            // Both sides must be above 0, so [2, 0] is refused and the message shows the whole
            // size.
            if (c.size.x > 0 && c.size.y > 0)
                return std::nullopt;
            return "size is above 0 in x and y, got [" + shown(c.size.x) + ", " + shown(c.size.y) +
                   "]";
        });

    r.component<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("visible", &SpriteRenderer::visible)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.component<LineRenderer>("LineRenderer")
        .field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("enabled", &LineRenderer::enabled)
        .check([](const LineRenderer& l) { return notNegative(l.width, "width"); });
    r.component<TrailRenderer>("TrailRenderer")
        .field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("color", &TrailRenderer::color)
        .field("emitting", &TrailRenderer::emitting)
        .check([](const TrailRenderer& t) {
            // Only the first refusal is reported: width is tested once time has passed. Zero is
            // accepted for both.
            Refusal refused = notNegative(t.time, "time");
            return refused ? refused : notNegative(t.width, "width");
        });
    r.component<ParticleBurst>("ParticleBurst")
        .field("count", &ParticleBurst::count)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("color", &ParticleBurst::color)
        .operation("Play", &ParticleBurst::Play)
        .check([](const ParticleBurst& p) -> Refusal {
            // Every particle of a burst is drawn each frame it lives.
            if (p.count < 0 || p.count > kMostParticles)
                return "count is from 0 to " + std::to_string(kMostParticles) + ", got " +
                       std::to_string(p.count);
            // Reached only with a count from 0 to 1000, both included. A lifetime of 0 passes.
            return notNegative(p.lifetime, "lifetime");
        });
    r.component<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .check([](const Camera& c) { return above0(c.orthographicSize, "orthographicSize"); });

    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick);
    // Registered without fields, so scene data can name the type but findField finds nothing to
    // set on it.
    r.component<TapArea>("TapArea");
}

}  // namespace platform
