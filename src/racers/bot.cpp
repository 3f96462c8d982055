/*
 * Drives a computer racer through a race. The first frame hides it and subscribes it to the start
 * press, which shows it again after its own delay. Initialize starts the decision loop, which
 * alternates a ray look with a pause and hops when the racer is parked and its way is clear.
 * Reaching the finish, or following a recording, stops that loop.
 */
#include "racers/bot.h"

#include <algorithm>
#include <limits>

#include "audio/audio_manager.h"
#include "economy/skins.h"
#include "path/point.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"
#include "race/game_controller.h"
#include "racers/mini_map.h"
#include "racers/ray_fan.h"
#include "windows/win.h"

namespace starhop {
namespace {

void showOwnSprite(Bot& bot, bool shown) {
    if (auto* sprite = bot.getComponent<platform::SpriteRenderer>())
        sprite->visible = shown;
}

}  // namespace

// With no finished race the pause is 3 / 1 = 3 s, after one it is 3 / 2.25 = 1.33 s; from nine on,
// 3 / 12.25 = 0.245 falls below the floor and 0.25 s holds.
float Bot::PauseBetweenLooks(int finishedRaces) {
    const float pause = maxStupid / (static_cast<float>(finishedRaces) * stupidBoost + 1.0f);
    return std::clamp(pause, minStupid, maxStupid);
}

void Bot::onFirstFrame() {
    MiniMap::CreateIcon(*this, iconClr, false);
    showOwnSprite(*this, false);
    MiniMap::HideShowIcon(*this, false);
    Skins::onChanged->add(this, &Bot::SetSkin);
    SetSkin();
    GameController::onStart->add(this, &Bot::HandleStart);
}

void Bot::SetSkin() {
    // Without a shop in the scene the racer keeps the look of its scene data.
    if (spriteRenderer && Skins::instance.get())
        spriteRenderer->sprite = Skins::GetEnemySkin();
}

void Bot::HandleStart() {
    startRoutine(ConnectDelay());
}

platform::Routine Bot::ConnectDelay() {
    // Real time: a pause during the connecting window does not hold the opponents back.
    co_await platform::WaitRealSeconds{connectDelay};
    showOwnSprite(*this, true);
    MiniMap::HideShowIcon(*this, true);
}

void Bot::Initialize() {
    Character::Initialize();
    decision = startRoutine(Decision());
    // FollowRecording may have come first, when this loop did not exist yet to be stopped, so the
    // flag is checked again here.
    if (followsRecording)
        decision.stop();
}

void Bot::FollowRecording() {
    followsRecording = true;
    decision.stop();
}

void Bot::onTriggerEnter(platform::Collider2D& other) {
    if (!followsRecording)
        Character::onTriggerEnter(other);
}

platform::Routine Bot::Decision() {
    // The random first wait keeps bots initialized together from looking in step.
    co_await platform::WaitSeconds{platform::engine().random().range(0.3f, 1.0f)};
    for (;;) {
        // The look is taken in flight too; it only matters while parked.
        if (!CanSeeObstacleMultycast() && !IsMovingToTheNextPoint())
            IsMovingToTheNextPoint(true);
        co_await platform::WaitSeconds{PauseBetweenLooks(Win::GetWinKatka())};
    }
}

bool Bot::CanSeeObstacleMultycast() const {
    return rayFanSeesObstacle(*this, static_cast<std::uint32_t>(layer));
}

bool Bot::CanSeeObstacle() const {
    if (!NextPoint)
        return false;
    const platform::Vec3 towards = NextPoint->transform().position() - transform().position();
    const float length = towards.length();
    // A next point at the bot's own position gives no direction, and the division below would be
    // by zero.
    if (length <= 1e-5f)
        return false;
    const platform::Vec2 direction = (towards * (1.0f / length)).xy();
    return platform::engine()
        .physics()
        .rayCast(transform().position().xy(), direction, std::numeric_limits<float>::infinity(),
                 static_cast<std::uint32_t>(layer))
        .has_value();
}

void Bot::GameOver() {
    // A second hit before the object is gone must not repeat the sound and the explosion.
    if (gameObject().destroyRequested())
        return;
    if (AudioManager* audio = AudioManager::instance.get())
        audio->PlaySound(AudioManager::SoundType::Die);
    Character::GameOver();
}

void Bot::Deactivate() {
    finished = finished + 1;
    // The count already includes this bot, so it serves as its place among the finishers.
    Trace("finish", {{"place", static_cast<int>(finished)}});
    decision.stop();
}

}  // namespace starhop
