#pragma once
// A computer racer. It decides by itself when to hop: at irregular moments it looks along
// the way to its next point with a fan of rays and hops when no obstacle is in it. The
// more races the player has finished, the more often it looks. Bots are hidden when the
// scene loads and appear each after its own delay of real time once the player presses
// start, like opponents connecting. A bot at the finish is counted for the player's place;
// a bot that touches an obstacle explodes and is gone.

#include <cstdint>

#include "platform/routine.h"
#include "racers/character.h"

namespace starhop {

class Bot : public Character {
public:
    // The layers the rays see: the obstacles', never the racers' own.
    int layer = 0;
    // Seconds of real time from the start press until the bot is shown.
    float connectDelay = 0;

    static constexpr float maxStupid = 3.0f;  // the longest pause between looks, seconds
    static constexpr float minStupid = 0.25f;
    static constexpr float stupidBoost = 1.25f;  // how much each finished race shortens it

    // The pause between two looks after `finishedRaces` finished races of the player.
    static float PauseBetweenLooks(int finishedRaces);

    // Starts the movement and the decisions.
    void Initialize() override;
    void GameOver() override;
    // Counts the bot as finished and ends its decisions.
    void Deactivate() override;

    // From now on the bot neither looks nor dies of obstacles: a replay of a recorded race
    // hops and kills it at the recorded moments instead.
    void FollowRecording();

    // The seven-ray look along the way to the next point, on `layer`.
    bool CanSeeObstacleMultycast() const;
    // A single ray of unlimited length towards the next point, on `layer`; it sees beyond
    // the next point too.
    bool CanSeeObstacle() const;

protected:
    void onFirstFrame() override;
    void onTriggerEnter(platform::Collider2D& other) override;
    void SetSkin() override;

private:
    void HandleStart();
    platform::Routine ConnectDelay();
    platform::Routine Decision();

    platform::RoutineHandle decision;
    bool followsRecording = false;
};

}  // namespace starhop
