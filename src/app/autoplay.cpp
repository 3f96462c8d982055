#include "app/autoplay.h"

#include <algorithm>

#include "path/obstacle.h"
#include "platform/ads/ad_network.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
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

}  // namespace

void Autoplay::play() {
    if (platform::AdNetwork* ads = engine_.ads(); ads && ads->shownAd()) {
        ads->closeShownAd();
        return;
    }
    if (pressOnce("Win.Continue") || pressOnce("LastChance.Restart"))
        return;
    if (!GameController::isStarted.get() && pressOnce("GameController.StartGame"))
        return;
    tapIfClear();
}

bool Autoplay::pressOnce(std::string_view handler) {
    platform::Button* button = platform::findButtonBoundTo(engine_, handler);
    if (!button || !button->interactable || !button->gameObject().activeInHierarchy())
        return false;
    if (std::find(pressed_.begin(), pressed_.end(), button) != pressed_.end())
        return false;
    std::erase_if(pressed_, [](const auto& ref) { return !ref; });
    pressed_.emplace_back(button);
    engine_.input().queuePointerDown(*button);
    return true;
}

void Autoplay::tapIfClear() {
    Character* racer = Player::GetInstance();
    if (!racer || !racer->NextPoint || racer->IsMovingToTheNextPoint())
        return;
    // A new race brings a new player; the scene is looked through once per race.
    if (raceOf_.get() != racer) {
        raceOf_ = racer;
        tapArea_ = engine_.findComponent<platform::TapArea>();
        obstacles_ = obstacleMask(engine_);
    }
    platform::TapArea* area = tapArea_.get();
    if (!area)
        return;
    // While the lesson's hint holds time still the obstacles cannot move out of the way;
    // the hop itself only starts once time runs again.
    const bool lessonWaits = Tutorial::isActive.get() && Tutorial::step.get() == 1;
    if (!lessonWaits && rayFanSeesObstacle(*racer, obstacles_))
        return;
    engine_.input().queuePointerDown(*area);
}

}  // namespace starhop::app
