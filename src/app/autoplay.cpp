#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "app/control_tap.h"
#include "path/obstacle.h"
#include "path/point.h"
#include "platform/ads/ad_network.h"
#include "platform/engine.h"
#include "platform/ui/ad_card.h"
#include "platform/ui/button.h"
#include "privacy/privacy_policy.h"
#include "race/game_controller.h"
#include "race/tutorial.h"
#include "racers/player.h"
#include "racers/ray_fan.h"

namespace starhop::app {
namespace {

// The layer every obstacle of the scene stands on; none when the path has no obstacles.
std::uint32_t obstacleMask(const platform::Engine& engine) {
    const Obstacle* obstacle = engine.findComponent<Obstacle>();
    return obstacle ? 1u << obstacle->gameObject().layer() : 0u;
}

// The autoplay's own caution on top of the look: the obstacles of both points move on
// along their orbits while the racer flies, so the flight is played ahead frame by frame.
bool flightStaysClear(const Character& racer) {
    const platform::Vec3 from = racer.CurrentPointAt->transform().position();
    const platform::Vec3 to = racer.NextPoint->transform().position();
    const float length = platform::distance(from.xy(), to.xy());
    const float velocity = static_cast<float>(racer.characterData.Velocity);
    if (length <= 0 || velocity <= 0)
        return true;
    const platform::Vec2 direction = (to.xy() - from.xy()) * (1 / length);
    constexpr float kClearance = 0.75f;  // both radii and a margin
    constexpr float kStep = 1.0f / 60;
    for (const Point* point : {racer.CurrentPointAt.get(), racer.NextPoint.get()}) {
        for (const platform::Ref<Obstacle>& ref : point->obstacleList) {
            const Obstacle* obstacle = ref.get();
            if (!obstacle || !obstacle->Point)
                continue;
            const platform::Vec2 centre = obstacle->Point->transform().position().xy();
            const platform::Vec2 offset = obstacle->transform().position().xy() - centre;
            const float radius = offset.length();
            const float angle = std::atan2(offset.x, offset.y) * platform::kRadToDeg;
            const float turn = obstacle->isClockWiseMovement ? obstacle->degreesPerSecond
                                                             : -obstacle->degreesPerSecond;
            for (float t = 0; t <= length / velocity + kStep; t += kStep) {
                const platform::Vec2 at = from.xy() + direction * std::min(velocity * t, length);
                const float a = (angle + turn * t) * platform::kDegToRad;
                const platform::Vec2 rock =
                    centre + platform::Vec2{std::sin(a), std::cos(a)} * radius;
                if (platform::distance(at, rock) < kClearance)
                    return false;
            }
        }
    }
    return true;
}

std::variant<std::monostate, RhythmTapper, HumanTapper> tapperOf(const AutoplayStyle& style) {
    switch (style.tapper.kind) {
        case TapperChoice::Kind::Careful:
            break;
        case TapperChoice::Kind::Rhythm:
            return RhythmTapper(style.tapper.pauseSeconds);
        case TapperChoice::Kind::Human:
            // Draws of its own, so that its reactions leave the game's random source alone.
            return HumanTapper(style.tapper.reactionSeconds, style.tapper.jitterSeconds,
                               style.seed ? *style.seed ^ 0x9e3779b9u : std::random_device{}());
    }
    return std::monostate{};
}

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, const AutoplayStyle& style)
    : engine_(engine), continueByVideo_(style.continueByVideo), tapper_(tapperOf(style)) {}

void Autoplay::play() {
    if (platform::AdNetwork* ads = engine_.ads(); ads && ads->shownAd()) {
        // Closing a video skips it: the one that buys the continue is watched to its end.
        // The close button is tapped once it is live, as its countdown shows.
        const platform::ShownAd& shown = *ads->shownAd();
        const bool closes = !continueByVideo_ || shown.kind != platform::AdKind::Rewarded;
        if (closes && !shown.closing && shown.closable(engine_.clock())) {
            const platform::ScreenShape& screen = engine_.input().screen();
            engine_.input().tap(
                platform::layoutAdCard(screen.width, screen.height).closeButton.centre());
        }
        return;
    }
    // The privacy question is the player's own: nothing is played while it is asked.
    if (const PrivacyPolicy* policy = PrivacyPolicy::instance.get(); policy && policy->isOpen())
        return;
    if (pressOnce("Win.Continue") ||
        pressOnce(continueByVideo_ ? "LastChance.Continue" : "LastChance.Restart"))
        return;
    if (!GameController::isStarted.get() && pressOnce("GameController.StartGame"))
        return;
    tapWhenDue();
}

bool Autoplay::pressOnce(std::string_view handler) {
    // The buttons of a scene stay for its life, so they are looked up once per scene.
    if (buttonsOfLoad_ != engine_.sceneLoads()) {
        buttonsOfLoad_ = engine_.sceneLoads();
        buttons_.clear();
    }
    auto known = std::find_if(buttons_.begin(), buttons_.end(),
                              [&](const auto& entry) { return entry.first == handler; });
    if (known == buttons_.end())
        known = buttons_.emplace(buttons_.end(), std::string(handler),
                                 platform::findButtonBoundTo(engine_, handler));
    platform::Button* button = known->second.get();
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy())
        return false;
    if (std::find(pressed_.begin(), pressed_.end(), button) != pressed_.end())
        return false;
    std::erase_if(pressed_, [](const auto& ref) { return !ref; });
    // A player taps the button where it is drawn, once nothing stands over it there.
    const std::optional<platform::Vec2> at = aimAt(engine_, *button);
    if (!at || engine_.input().targetAt(*at) != button ||
        engine_.input().tap(*at).pressed != button)
        return false;
    pressed_.emplace_back(button);
    return true;
}

void Autoplay::tapWhenDue() {
    Character* racer = Player::GetInstance();
    if (!racer || !racer->NextPoint || racer->IsMovingToTheNextPoint())
        return;
    // A new race brings a new player; the scene is looked through once per race.
    const bool newRace = raceOf_.get() != racer;
    if (newRace) {
        raceOf_ = racer;
        obstacles_ = obstacleMask(engine_);
    }
    const bool newPoint = newRace || standingOn_.get() != racer->CurrentPointAt.get();
    standingOn_ = racer->CurrentPointAt;
    // While the lesson's hint holds time still the obstacles cannot move out of the way;
    // the hop itself only starts once time runs again.
    const bool lessonWaits = Tutorial::isActive.get() && Tutorial::step.get() == 1;
    if (tapsNow(*racer, newPoint, lessonWaits))
        engine_.input().tapKey();
}

bool Autoplay::tapsNow(const Character& racer, bool newPoint, bool lessonWaits) {
    const double now = engine_.clock().realTime;
    if (auto* rhythm = std::get_if<RhythmTapper>(&tapper_))
        return rhythm->tapsNow({.now = now, .newPoint = newPoint});
    const bool wayLooksClear = lessonWaits || !rayFanSeesObstacle(racer, obstacles_);
    if (auto* human = std::get_if<HumanTapper>(&tapper_))
        return human->tapsNow({.now = now, .newPoint = newPoint, .wayLooksClear = wayLooksClear});
    return wayLooksClear && (lessonWaits || flightStaysClear(racer));
}

}  // namespace starhop::app
