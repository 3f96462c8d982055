#pragma once
// The human player's racer. It hops on a tap, counts the points it reaches, shows its
// progress and the point counter on the mini-map and wears the skin chosen in the shop.
// The finish opens the win window with the player's place. An obstacle does not destroy
// it: it hides, explodes and opens the last-chance window, from which ComeBack revives it
// where it was, immune to obstacles until its next arrival.

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "racers/character.h"

namespace starhop {

class InputController;

class Player : public Character {
public:
    // True while flying; the camera follows the racer itself then.
    bool isMove() const { return isMove_; }
    // Starts the movement, then listens to the tap area: taps before the race request
    // nothing.
    void Initialize() override;
    void GameOver() override;
    // Opens the win window with the number of computer racers that finished first.
    void Deactivate() override;

    // Revives the player of the running race: shown again, immune until its next arrival.
    static void ComeBack();
    // Raised by ComeBack.
    platform::Callback<Character&> CameBack;
    // Points reached in this race, the finish included.
    static int GetCurrentPoint() { return currentPoint_; }
    // The player of the running race; none before the first race of the program begins.
    static Character* GetInstance() { return instance.get(); }

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onFrame() override;
    void SetSkin() override;
    void PreMovement() override;
    void Arrived(Point& point) override;

private:
    void HandleTouchDown();

    static inline platform::ClassWideInstance<Player> instance{};
    static inline platform::ClassWide<int> currentPoint_{0};
    bool ignoreDamage = false;
    // Dead until a continue revives it: two obstacles touched in one frame kill it once.
    bool dead = false;
    platform::Ref<InputController> inputController;
    bool isMove_ = false;
};

}  // namespace starhop
