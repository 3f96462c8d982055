/*
 * Adds to the base racer's hop what belongs to the human player: taps as requests, vibration, the
 * point counter and a death that can be undone. Initialize has to run before a tap counts or
 * ComeBack can find the racer. A tap raises the base's flag, and the Movement routine then calls
 * PreMovement and Arrived around the flight. GameOver sets the dead flag, ComeBack trades it for
 * ignoreDamage, and the next arrival clears that.
 */
#include "racers/player.h"

#include <cassert>

#include "audio/audio_manager.h"
#include "audio/audio_settings.h"
#include "economy/skins.h"
#include "path/path_manager.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "race/input_controller.h"
#include "racers/mini_map.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace starhop {
namespace {

void playSound(AudioManager::SoundType type) {
    if (AudioManager* audio = AudioManager::instance.get())
        audio->PlaySound(type);
}

// The player's hop and death are felt too, where the phone vibrates, while the sound is on.
constexpr int kHopBuzzMs = 15;
constexpr int kDeathBuzzMs = 200;

void buzz(int milliseconds) {
    if (AudioSettings::SoundIsEnable())
        platform::engine().device().vibrate(milliseconds);
}

void showOwnSprite(Character& racer, bool shown) {
    if (auto* sprite = racer.getComponent<platform::SpriteRenderer>())
        sprite->visible = shown;
}

int pointsOnPath() {
    return PathManager::instance.get() ? PathManager::GetPointsMax() : 0;
}

}  // namespace

void Player::onCreated() {
    Character::onCreated();
    currentPoint_ = 0;
}

// Replaces the base's step instead of extending it, since the base would create a second icon for
// the same racer, one without the player's scale.
void Player::onFirstFrame() {
    MiniMap::CreateIcon(*this, iconClr, true);
    // The start point counts as the first.
    MiniMap::UpdatePointsCount(0, pointsOnPath());
    Skins::onChanged->add(this, &Player::SetSkin);
    SetSkin();
}

void Player::onFrame() {
    MiniMap::UpdatePosition(Progress(), *this, true);
}

void Player::SetSkin() {
    // Without a shop in the scene the racer keeps the look of its scene data.
    if (spriteRenderer && Skins::instance.get())
        spriteRenderer->sprite = Skins::GetPlayerSkin();
}

void Player::Initialize() {
    Character::Initialize();
    InputController* input = platform::engine().findComponent<InputController>();
    assert(input && "a race scene holds the tap area's InputController");
    inputController = input;
    input->TouchDown.add(this, &Player::HandleTouchDown);
    instance = this;
}

// A tap during a hop changes nothing, as the flag stays up until the arrival; taps are not queued.
void Player::HandleTouchDown() {
    IsMovingToTheNextPoint(true);
}

void Player::PreMovement() {
    isMove_ = true;
    buzz(kHopBuzzMs);
}

// Runs before ReachedWayPoint is raised, so its subscribers find the count already advanced and
// the immunity over.
void Player::Arrived(Point& point) {
    ignoreDamage = false;
    currentPoint_ = currentPoint_ + 1;
    isMove_ = false;
    MiniMap::UpdatePointsCount(PathManager::GetPointsCurrentIndex(point), pointsOnPath());
}

void Player::Deactivate() {
    Trace("finish", {{"place", finished + 1}});
    // A path built without the race's windows, as its own tests do, ends here.
    if (Win* win = Win::instance.get()) {
        // With two computer racers already home this passes 2, while the trace line above says
        // place 3.
        win->OnWin(finished);
        win->Open();
    }
}

// The base version is not called: the object, its icon and the Movement routine all stay, because
// ComeBack revives this same racer.
void Player::GameOver() {
    if (ignoreDamage || dead)
        return;
    dead = true;
    Trace("death");
    Died(*this);
    playSound(AudioManager::SoundType::Die);
    buzz(kDeathBuzzMs);
    showOwnSprite(*this, false);
    Explosion();
    if (LastChance* lastChance = LastChance::instance.get())
        lastChance->Open();
}

void Player::ComeBack() {
    Player* player = instance.get();
    assert(player && "a continue is earned only in a running race");
    player->ignoreDamage = true;
    player->dead = false;
    showOwnSprite(*player, true);
    player->CameBack(*player);
}

}  // namespace starhop
